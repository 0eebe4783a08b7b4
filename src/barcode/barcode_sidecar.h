#pragma once

#include "barcode/barcode_element.h"
#include "common/app_dir.h"

namespace zorvex {

// The codes file beside a template, danju/NAME.codes.json: UTF-8 JSON
// {"version": 1, "elements": [...]}. The 19448-byte record cannot hold barcodes, so they live
// here; templates made before barcodes simply lack the file. Scripts write it too, so keys this
// program does not know are kept, and a file it cannot use is one message naming the file.
class BarcodeSidecar {
public:
    static QString path(const AppDir& appDir, const QString& templateName);

    // The set the file holds; an empty set when there is no file. Throws Error naming the file
    // and the fault when it cannot be read, is not JSON, has another version or a bad element.
    static BarcodeSet read(const QString& path);
    static BarcodeSet fromJson(const QByteArray& json, const QString& fileName);
    // Writes the whole file at once (a failed write leaves the old file); throws Error.
    static void write(const QString& path, const BarcodeSet& set);
    static QByteArray toJson(const BarcodeSet& set);
};

} // namespace zorvex
