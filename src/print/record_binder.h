#pragma once

#include "common/app_dir.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace zorvex {

class Dataset;
class FormModel;
class TemplateParams;

// Where binding takes its records from.
struct BindingSources {
    const Dataset* orders = nullptr;  // the open order table; null or closed when there is none
    const Dataset* senders = nullptr; // the senders table
    bool serverMode = false;          // currency is formatted only when read from the local database
    AppDir appDir;                    // for the join lists and the placeholder icon tbkong.jpg
    QDateTime now;                    // read once per binding
    // The code an order's address gives when it has none (the postal address lookup); unset: none.
    std::function<std::optional<QString>(const Dataset& orders, const QString& postField)> addressPostCode = {};
};

// Fills the canvas elements of the open template with the current order and sender records:
// slot texts, postal digits, the icon picture and the first note. It changes only what the
// form shows and prints, never what the save writes, and writes nothing to the database.
// Throws Error (binding stops there) for a join list or sender slot naming a missing column.
// Returns why the record must not be printed (an amount the boxes cannot hold, a negative or
// non-numeric amount), or an empty text when it may be.
class RecordBinder {
public:
    static QString bind(FormModel& form, const TemplateParams& params, const BindingSources& sources);
};

} // namespace zorvex
