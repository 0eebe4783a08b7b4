#include "pages/page_kind.h"

#include "storage/data_module.h"

namespace zorvex {

Dataset& pageDataset(PageKind kind, DataModule& data)
{
    switch (kind) {
    case PageKind::Orders: return data.orders();
    case PageKind::Senders: return data.senders();
    case PageKind::PrintLog: return data.printLog();
    case PageKind::Postal: return data.postal();
    }
    return data.orders();
}

QString gridLayoutFile(PageKind kind)
{
    // The grid numbers are historical: the print log's grid was the first one built.
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("set/DBGrid2.dat");
    case PageKind::Senders: return QStringLiteral("set/DBGrid3.dat");
    case PageKind::PrintLog: return QStringLiteral("set/DBGrid1.dat");
    case PageKind::Postal: return QStringLiteral("set/DBGrid4.dat");
    }
    return {};
}

} // namespace zorvex
