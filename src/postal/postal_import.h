#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zorvex {

class DataModule;

// Fills the postal-code table from a CSV file whose header names the columns (`邮政编码`,
// `省市`, `县市`; others, such as `地市`, are left out and named). Values are stored exactly as
// the file has them, in the file's order: that order is what "the first row found" means to
// every lookup. A text column declared narrower than the longest value for it (the seeded
// `邮政编码 char(6)` against codes like `890至896`) is widened to that length, and a column whose
// declared type would store "050000" as a number becomes text; rows and indexes are kept.
// Everything happens in one transaction on the own-data database: a bad file, a failure or a
// cancel leaves the table as it was.
class PostalImport {
public:
    static constexpr int ProgressEvery = 500;
    static inline const QString DoneMessage = QStringLiteral("共导入%1条邮政编码");
    static inline const QString CounterText = QStringLiteral("已经导入邮政编码：%1条");

    // Called every ProgressEvery rows and after the last with the rows done and in all;
    // returning false cancels.
    using Progress = std::function<bool(int done, int total)>;

    struct Outcome {
        int imported = 0;
        bool cancelled = false;
        QStringList leftOutColumns;  // file columns the table has no field for
        QStringList widenedFields;   // retyped columns, e.g. "邮政编码 char(6) → char(7)"
    };

    explicit PostalImport(DataModule& data) : m_data(data) {}

    // Rows now in the table.
    int storedRows() const;
    // The refusal for a table that already has rows, when they are not to be replaced.
    static QString notEmptyMessage(int rows);

    // Imports `path`; with `replace` the rows already there are deleted in the same
    // transaction, without it a table with rows is refused. Throws Error naming the file (and
    // line) for a bad file; the postal page's dataset is opened again afterwards.
    Outcome run(const QString& path, bool replace, const Progress& progress = {});

private:
    DataModule& m_data;
};

} // namespace zorvex
