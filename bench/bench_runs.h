#pragma once

// What the benchmarks share: their few options and the median of their runs.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace zorvex::bench {

// --rows N, --db PATH and --runs K, each with its default.
struct RunOptions {
    int rows;
    int runs;
    QString db;
};

inline RunOptions parseRunOptions(const QStringList& args, RunOptions defaults)
{
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows")) defaults.rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--db")) defaults.db = args[i + 1];
        else if (args[i] == QLatin1String("--runs")) defaults.runs = args[i + 1].toInt();
    }
    return defaults;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace zorvex::bench
