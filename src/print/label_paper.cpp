/*
 * Keeps the label paper settings in GBK text files under set/: the list of paper names, the name
 * in use and one size file per paper. Readers answer nullopt instead of throwing when a file is
 * missing, unreadable or malformed. The writers refuse names that isValidName rejects. sheetInUse
 * combines chosenName and size, and falls back to the A4 default when either gives nothing.
 */
#include "print/label_paper.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFile>

namespace zorvex {

namespace {
const QString ListFile = QStringLiteral("set/paperList");
const QString ChosenFile = QStringLiteral("set/MorenPaper");
} // namespace

const QStringList LabelPaperFiles::BuiltInNames = {QStringLiteral("A4"),  QStringLiteral("A3"), QStringLiteral("A5"),
                                                   QStringLiteral("B5"),  QStringLiteral("B4"), QStringLiteral("16k"),
                                                   QStringLiteral("32k"), QStringLiteral("热敏标签100×150"),
                                                   QStringLiteral("热敏标签100×180")};
const QStringList LabelPaperFiles::ThermalNames = {QStringLiteral("热敏标签100×150"), QStringLiteral("热敏标签100×180")};

std::optional<PaperSize> LabelPaperFiles::thermalSize(const QString& name)
{
    // Only the two thermal names have a built-in size; any other name without a file gets nullopt.
    if (name == ThermalNames[0])
        return PaperSize{1000, 1500};
    if (name == ThermalNames[1])
        return PaperSize{1000, 1800};
    return std::nullopt;
}
const QString LabelPaperFiles::ExistsMessageFormat = QStringLiteral("纸张名称 %1 已经存在！请重新输入添加纸张！");
const QString LabelPaperFiles::AddedMessage = QStringLiteral("新纸张添加成功！");
const QString LabelPaperFiles::BadNameMessage =
    QStringLiteral("纸张名称不能为空，也不能含有 / \\ .. 或控制字符！");

const QString LabelPaperFiles::BadFileFormat = QStringLiteral("纸张文件 %1.p 的内容不是宽度和高度两个整数，请重新设置并保存！");

bool LabelPaperFiles::isValidName(const QString& name)
{
    // Each name becomes part of a path in paperPath, so a separator or ".." could point outside
    // set/. A name like "a..b" is refused too, because the check is a plain substring match.
    if (name.trimmed().isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QStringList> LabelPaperFiles::listedNames() const
{
    const QString path = m_appDir.path(ListFile);
    // A missing list is nullopt, while a list that fails to read is an empty list, so callers can
    // tell the two apart.
    if (!QFile::exists(path))
        return std::nullopt;
    QStringList names;
    try {
        for (const QString& line : GbkText::readLines(path)) {
            if (!line.trimmed().isEmpty())
                names.append(line.trimmed());
        }
    } catch (const Error&) {
        return QStringList();
    }
    return names;
}

std::optional<QString> LabelPaperFiles::chosenName() const
{
    std::optional<QString> name;
    try {
        name = GbkText::readFirstLine(m_appDir.path(ChosenFile));
    } catch (const Error&) {
        return std::nullopt;
    }
    // The name is trimmed before checking and returning, so spaces around it in the file do not
    // matter.
    if (!name || !isValidName(name->trimmed()))
        return std::nullopt;
    return name->trimmed();
}

std::optional<QString> LabelPaperFiles::startingName() const
{
    if (std::optional<QString> chosen = chosenName())
        return chosen;
    const std::optional<QStringList> listed = listedNames();
    // A list that is missing or unreadable gives no candidates, and invalid entries are skipped
    // rather than ending the search.
    for (const QString& name : listed.value_or(QStringList())) {
        if (isValidName(name))
            return name;
    }
    return std::nullopt;
}

std::optional<PaperSize> LabelPaperFiles::size(const QString& name) const
{
    if (!isValidName(name))
        return std::nullopt;
    const QString path = paperPath(name);
    // The file wins over the built-in size, so a thermal paper that has been saved with other
    // numbers uses those numbers.
    if (!QFile::exists(path))
        return thermalSize(name);
    QStringList lines;
    try {
        lines = GbkText::readLines(path);
    } catch (const Error&) {
        return std::nullopt;
    }
    // Lines after the second are ignored; for example, "1000", "1500", "x" gives 1000 × 1500.
    if (lines.size() < 2)
        return std::nullopt;
    bool okWidth = false, okHeight = false;
    const PaperSize paper{lines[0].trimmed().toInt(&okWidth), lines[1].trimmed().toInt(&okHeight)};
    if (!okWidth || !okHeight)
        return std::nullopt;
    return paper;
}

bool LabelPaperFiles::hasSizeFile(const QString& name) const
{
    return isValidName(name) && QFile::exists(paperPath(name));
}

PaperSize LabelPaperFiles::sheetInUse() const
{
    // A chosen paper whose file is missing or malformed also falls back to PaperSize{} (2100 ×
    // 2970).
    if (const std::optional<QString> name = chosenName())
        return size(*name).value_or(PaperSize{});
    return PaperSize{};
}

void LabelPaperFiles::saveSize(const QString& name, PaperSize size) const
{
    if (!isValidName(name))
        throw Error(BadNameMessage);
    GbkText::writeLines(paperPath(name), {QString::number(size.widthTenths), QString::number(size.heightTenths)});
}

void LabelPaperFiles::saveChosen(const QString& name) const
{
    if (!isValidName(name))
        throw Error(BadNameMessage);
    GbkText::writeValue(m_appDir.path(ChosenFile), name);
}

void LabelPaperFiles::saveList(const QStringList& names) const
{
    // Unlike the other writers, this one does not validate the names it writes.
    GbkText::writeLines(m_appDir.path(ListFile), names);
}

QString LabelPaperFiles::paperPath(const QString& name) const
{
    return m_appDir.path(QStringLiteral("set/") + name + QStringLiteral(".p"));
}

} // namespace zorvex
