#pragma once

#include "common/app_dir.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// A sheet of label paper, width and height in 0.1 mm as the paper files store them.
struct PaperSize {
    static constexpr int DefaultWidth = 2100; // A4, when no paper is chosen
    static constexpr int DefaultHeight = 2970;
    static constexpr int MaxTenths = 9999;

    int widthTenths = DefaultWidth;
    int heightTenths = DefaultHeight;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

// The label paper files under set/: paperList (one paper name a line), MorenPaper (the name
// in use on its first line) and one P.p file per paper (width and height lines). Paper names
// become file names, so a name that could leave set/ or is empty is refused.
class LabelPaperFiles {
public:
    static const QStringList BuiltInNames;      // A4, A3, A5, B5, B4, 16k, 32k and the thermal labels
    // Thermal printer labels of 100 × 150 and 100 × 180 mm: one label a sheet, so one per order.
    // Their sizes are known without a P.p file.
    static const QStringList ThermalNames;
    static std::optional<PaperSize> thermalSize(const QString& name);
    static constexpr int NewPaperWidth = 2101;  // a listed paper without its file shows this width
    static const QString ExistsMessageFormat;   // 纸张名称 %1 已经存在！请重新输入添加纸张！
    static const QString AddedMessage;          // 新纸张添加成功！
    static const QString BadNameMessage;
    static const QString BadFileFormat; // a P.p that is not two whole numbers: %1 its name

    explicit LabelPaperFiles(AppDir appDir) : m_appDir(std::move(appDir)) {}

    // No empty names, path separators, "..", or control characters.
    static bool isValidName(const QString& name);

    // set/paperList's names (without empty lines), or nullopt when the file does not exist.
    std::optional<QStringList> listedNames() const;
    // The paper in use: MorenPaper's first line, or nullopt when it is missing or not a valid name.
    std::optional<QString> chosenName() const;
    // The paper the paper dialog starts on: the chosen one, else the first listed one.
    std::optional<QString> startingName() const;
    // P.p's two numbers, or nullopt when the file is missing, unreadable or not two whole numbers;
    // a thermal label without its file has its own size.
    std::optional<PaperSize> size(const QString& name) const;
    // Whether P.p exists, readable or not.
    bool hasSizeFile(const QString& name) const;
    // The label sheet in use: the chosen paper's size, else 2100 × 2970.
    PaperSize sheetInUse() const;

    // Writes P.p (throws Error on a refused name or a failed write).
    void saveSize(const QString& name, PaperSize size) const;
    // Writes MorenPaper with `name` as its only line.
    void saveChosen(const QString& name) const;
    // Writes the list as set/paperList.
    void saveList(const QStringList& names) const;

private:
    QString paperPath(const QString& name) const;

    AppDir m_appDir;
};

} // namespace zorvex
