#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// A command line that cannot be run as written. The message names what is wrong in one line;
// the command answers it with exit code 2.
class UsageError {
public:
    explicit UsageError(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

    static UsageError unknownOption(const QString& word) { return UsageError(QStringLiteral("未知的选项 ") + word); }
    static UsageError missingValue(const QString& option) { return UsageError(QStringLiteral("选项 %1 缺少值").arg(option)); }
    static UsageError missingOption(const QString& option) { return UsageError(QStringLiteral("缺少选项 ") + option); }
    static UsageError missingArgument(const QString& name) { return UsageError(QStringLiteral("缺少参数 ") + name); }
    static UsageError extraArgument(const QString& word) { return UsageError(QStringLiteral("多余的参数 ") + word); }
    static UsageError unknownCommand(const QString& word) { return UsageError(QStringLiteral("未知的命令 ") + word); }
    // `expected` says what the option takes, e.g. "all、N 或 N-M".
    static UsageError badValue(const QString& option, const QString& value, const QString& expected)
    {
        return UsageError(QStringLiteral("选项 %1 的值“%2”不对，应为 %3").arg(option, value, expected));
    }

private:
    QString m_message;
};

// The one grammar of every subcommand: an option is `--name VALUE`, `--name=VALUE` or a bare
// `--flag`; every other word is an argument, taken in order. parse() throws UsageError naming an
// unknown option, an option without its value, a missing required option or argument, and an
// argument too many. A word after `--` is always an argument.
class CommandOptions {
public:
    CommandOptions& flag(const QString& name);
    CommandOptions& option(const QString& name, bool required = false);
    // Arguments in order, named as the usage names them ("FILE.csv"); optional ones come last.
    CommandOptions& argument(const QString& name, bool required = true);

    class Parsed {
    public:
        bool isSet(const QString& flag) const { return m_flags.contains(flag); }
        bool has(const QString& option) const { return m_values.contains(option); }
        QString value(const QString& option) const { return m_values.value(option); }
        QString argument(qsizetype index) const { return m_arguments.value(index); }
        const QStringList& arguments() const { return m_arguments; }

    private:
        friend class CommandOptions;
        QSet<QString> m_flags;
        QHash<QString, QString> m_values;
        QStringList m_arguments;
    };
    Parsed parse(const QStringList& words) const;

    // The first word of a command with verbs ("template list"): one of `verbs`, else UsageError.
    static QString verb(const QStringList& words, const QStringList& verbs);

private:
    QSet<QString> m_flags;
    QSet<QString> m_options;
    QStringList m_required;
    QStringList m_arguments;
    qsizetype m_requiredArguments = 0;
};

} // namespace zorvex
