/*
 * A grammar is built by chaining flag(), option() and argument(). parse() walks the words once,
 * sorting each into a flag, an option value or a positional argument. Required options and
 * arguments are checked at the end.
 */
#include "common/command_options.h"

namespace zorvex {

CommandOptions& CommandOptions::flag(const QString& name)
{
    m_flags.insert(name);
    return *this;
}

CommandOptions& CommandOptions::option(const QString& name, bool required)
{
    m_options.insert(name);
    if (required)
        m_required.append(name);
    return *this;
}

CommandOptions& CommandOptions::argument(const QString& name, bool required)
{
    m_arguments.append(name);
    // Records the count up to the last required argument, so an optional argument declared before
    // a required one is also required.
    if (required)
        m_requiredArguments = m_arguments.size();
    return *this;
}

CommandOptions::Parsed CommandOptions::parse(const QStringList& words) const
{
    Parsed parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // A word is an argument when options have ended, when it does not start with --, or when
        // it is exactly --. A lone `-x` therefore counts as an argument.
        if (optionsEnded || !word.startsWith(QLatin1String("--")) || word.size() == 2) {
            if (!optionsEnded && word == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (parsed.m_arguments.size() >= m_arguments.size())
                throw UsageError::extraArgument(word);
            parsed.m_arguments.append(word);
            continue;
        }
        const qsizetype equals = word.indexOf(u'=');
        // The word splits at its first equals sign; e.g. `--out=a=b` gives the name `--out` and
        // the value `a=b`.
        const QString name = equals > 0 ? word.left(equals) : word;
        if (m_flags.contains(name)) {
            // A flag given a value, as in `--force=1`, is reported with the whole word.
            if (equals > 0)
                throw UsageError::unknownOption(word);
            parsed.m_flags.insert(name);
        } else if (m_options.contains(name)) {
            QString value;
            if (equals > 0) {
                value = word.mid(equals + 1);
            } else {
                // The next option is never taken for a value left out.
                if (i + 1 >= words.size() || (words[i + 1].startsWith(QLatin1String("--")) && words[i + 1].size() > 2))
                    throw UsageError::missingValue(name);
                value = words[++i];
            }
            // A repeated option keeps its last value.
            parsed.m_values.insert(name, value);
        } else {
            throw UsageError::unknownOption(name);
        }
    }
    for (const QString& name : m_required) {
        if (!parsed.m_values.contains(name))
            throw UsageError::missingOption(name);
    }
    if (parsed.m_arguments.size() < m_requiredArguments)
        throw UsageError::missingArgument(m_arguments.at(parsed.m_arguments.size()));
    return parsed;
}

QString CommandOptions::verb(const QStringList& words, const QStringList& verbs)
{
    if (words.isEmpty())
        throw UsageError::missingArgument(verbs.join(u'|'));
    if (!verbs.contains(words.first())) {
        if (words.first().startsWith(QLatin1String("--")))
            throw UsageError::unknownOption(words.first().section(u'=', 0, 0));
        throw UsageError(QStringLiteral("未知的操作 %1（可用：%2）").arg(words.first(), verbs.join(QStringLiteral("、"))));
    }
    return words.first();
}

} // namespace zorvex
