#pragma once

#include <QString>

namespace zorvex {

class DataModule;
class Dataset;

// The four data pages of the main window, in page order (orders is page 1).
enum class PageKind { Orders, Senders, PrintLog, Postal };

// The page's dataset in the data module: `accessTable`, `fxr_Table`, `PrintJiLu_Table`, `post_data`.
Dataset& pageDataset(PageKind kind, DataModule& data);
// The page's grid layout file, relative to AppDir: set/DBGrid2.dat for orders, and so on.
QString gridLayoutFile(PageKind kind);

} // namespace zorvex
