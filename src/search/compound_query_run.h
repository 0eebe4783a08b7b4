#pragma once

#include "search/compound_query.h"

#include <optional>

namespace zorvex {

class DataModule;
class Prompter;

// Runs the compound query on the page's dataset and re-takes the page's stored count. Every
// failure, of the setting or of the database, is shown as one message and the page keeps
// showing what it showed before.
class CompoundQueryRun {
public:
    CompoundQueryRun(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // The number of records found, or nullopt when nothing ran.
    std::optional<int> run(CompoundQuery::Scope scope, const QList<CompoundRow>& rows);

private:
    DataModule& m_data;
    Prompter& m_prompter;
};

} // namespace zorvex
