#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvex {

// Names inside a shop folder. An archive made on Windows unpacks its Chinese names as GBK
// bytes, which are no UTF-8 file names: such names are read as GBK, and a file is opened
// through its bytes as they are on disk.
namespace ShopNames {

// A file name's bytes as text: UTF-8 when valid, else GBK.
QString decode(const std::string& bytes);

// A file or folder found under a shop folder.
struct Found {
    std::filesystem::path path; // the bytes on disk
    QString shown;              // the path as text, for messages and reports
};
// `relative` ("data/客户数据总库.mdb") under `root`, each name matched without regard to letter
// case against the names on disk read by decode(); nullopt when a part is missing.
std::optional<Found> find(const QString& root, const QString& relative);

} // namespace ShopNames

} // namespace zorvex
