#pragma once

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace zorvex::test {

// An Access database among the test fixtures.
inline QString mdbFixture(const QString& name)
{
    return testDataDir() + QStringLiteral("/mdb/") + name;
}

// A shop folder as the old program leaves it, built in `root`: the three databases (copies of
// test databases, names in the old program's mixed case) and nothing else.
inline void makeShopDatabases(const QString& root, const QString& orders, const QString& ownData = QStringLiteral("charsetGBK.mdb"),
                              const QString& printLog = QStringLiteral("charsetGBK.mdb"))
{
    QDir().mkpath(root + QStringLiteral("/data"));
    QFile::copy(mdbFixture(orders), root + QStringLiteral("/data/客户数据总库.mdb"));
    QFile::copy(mdbFixture(ownData), root + QStringLiteral("/data/用户自身数据.MDB"));
    QFile::copy(mdbFixture(printLog), root + QStringLiteral("/data/打印记录数据库.MDB"));
}

} // namespace zorvex::test
