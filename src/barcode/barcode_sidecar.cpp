/*
 * Maps a template name to its codes file and converts between that file's bytes and a BarcodeSet.
 * read treats a missing file as an empty set and otherwise hands the bytes to fromJson. fromJson
 * checks the version, checks each element through BarcodeElement::fromJson and keeps the remaining
 * top-level keys in otherKeys. toJson reverses this, and write saves its output through QSaveFile.
 * Every failure becomes an Error whose message names the file.
 */
#include "barcode/barcode_sidecar.h"

#include "common/error.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace zorvex {

namespace {
const QString VersionKey = QStringLiteral("version");
const QString ElementsKey = QStringLiteral("elements");
} // namespace

QString BarcodeSidecar::path(const AppDir& appDir, const QString& templateName)
{
    // For example, template "A" maps to danju/A.codes.json inside the application folder.
    return appDir.path(QStringLiteral("danju/") + templateName + QStringLiteral(".codes.json"));
}

BarcodeSet BarcodeSidecar::read(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("条码文件 %1 无法读取：%2").arg(path, file.errorString()));
    return fromJson(file.readAll(), path);
}

BarcodeSet BarcodeSidecar::fromJson(const QByteArray& json, const QString& fileName)
{
    const QString bad = QStringLiteral("条码文件 %1 无法使用").arg(fileName);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The parser's offset counts from zero; adding 1 reports the first byte as byte 1.
    if (error.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("%1：第 %2 个字节处不是正确的 JSON（%3）。")
                        .arg(bad)
                        .arg(error.offset + 1)
                        .arg(error.errorString()));
    if (!document.isObject())
        throw Error(QStringLiteral("%1：内容应该是一个 JSON 对象。").arg(bad));
    BarcodeSet set;
    set.otherKeys = document.object();
    // take removes version, and later elements, so otherKeys ends up holding only the keys this
    // program does not know.
    const QJsonValue version = set.otherKeys.take(VersionKey);
    // A missing, non-number or string version reads as -1 and is refused, so "1" in quotes fails.
    if (version.toDouble(-1) != BarcodeSet::Version)
        throw Error(QStringLiteral("%1：“version”应该是 %2。").arg(bad).arg(BarcodeSet::Version));
    const QJsonValue elements = set.otherKeys.take(ElementsKey);
    // A missing elements key gives an empty array, so the file reads as a set with no barcodes.
    if (!elements.isUndefined() && !elements.isArray())
        throw Error(QStringLiteral("%1：“elements”应该是一个数组。").arg(bad));
    const QJsonArray list = elements.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Elements are numbered from 1 in messages.
        const QString where = QStringLiteral("%1：第 %2 个条码").arg(bad).arg(i + 1);
        if (!list[i].isObject())
            throw Error(where + QStringLiteral("应该是一个 JSON 对象。"));
        set.elements.append(BarcodeElement::fromJson(list[i].toObject(), where));
    }
    return set;
}

QByteArray BarcodeSidecar::toJson(const BarcodeSet& set)
{
    QJsonObject object = set.otherKeys;
    object.insert(VersionKey, BarcodeSet::Version);
    QJsonArray elements;
    for (const BarcodeElement& element : set.elements)
        elements.append(element.toJson());
    object.insert(ElementsKey, elements);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void BarcodeSidecar::write(const QString& path, const BarcodeSet& set)
{
    QSaveFile file(path);
    // The || chain stops at the first failure, so commit is never reached. The uncommitted
    // QSaveFile then leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(set)) < 0 || !file.commit())
        throw Error(QStringLiteral("条码文件 %1 无法保存：%2").arg(path, file.errorString()));
}

} // namespace zorvex
