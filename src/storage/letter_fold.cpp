#include "storage/letter_fold.h"

#include <sqlite3.h>
#include <string>

namespace zorvex::LetterFold {

namespace {

constexpr char16_t FullWidthFirst = 0xFF01; // ！, the full-width form of '!'
constexpr char16_t FullWidthLast = 0xFF5E;  // ～
constexpr char16_t FullWidthOffset = 0xFEE0;
constexpr char16_t IdeographicSpace = 0x3000;

// The one rule, character by character.
char16_t foldChar(char16_t c)
{
    if (c >= FullWidthFirst && c <= FullWidthLast)
        c = char16_t(c - FullWidthOffset);
    else if (c == IdeographicSpace)
        return u' ';
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 0x20);
    // Latin-1 capitals À … Þ, × excepted.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 0x20);
    return c;
}

// The characters the rule changes and what they become, as translate() takes them.
const QPair<QString, QString>& translation()
{
    static const QPair<QString, QString> table = [] {
        QString from, to;
        const auto add = [&](char16_t c) {
            from += QChar(c);
            to += QChar(foldChar(c));
        };
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            add(c);
        for (char16_t c = 0xC0; c <= 0xDE; ++c) {
            if (c != 0xD7)
                add(c);
        }
        for (char16_t c = FullWidthFirst; c <= FullWidthLast; ++c)
            add(c);
        add(IdeographicSpace);
        return QPair<QString, QString>(from, to);
    }();
    return table;
}

QString sqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// Whether the byte can start a character the rule changes: an ASCII capital, or the lead byte
// of À … Þ, of the ideographic space or of the full-width forms.
bool mayChange(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || b == 0xC3 || b == 0xE3 || b == 0xEF;
}

// zorvex_fold(x) on UTF-8 bytes, the same rule as fold(): a text without a byte that may
// change is handed back as it is.
void foldFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    int i = 0;
    while (i < size && !mayChange(text[i]))
        ++i;
    if (i == size) {
        sqlite3_result_text(context, reinterpret_cast<const char*>(text), size, SQLITE_TRANSIENT);
        return;
    }
    std::string out(reinterpret_cast<const char*>(text), size_t(i));
    out.reserve(size_t(size));
    while (i < size) {
        const unsigned char b = text[i];
        if (b >= 'A' && b <= 'Z') {
            out += char(b + 0x20);
            ++i;
        } else if (b == 0xC3 && i + 1 < size && text[i + 1] >= 0x80 && text[i + 1] <= 0x9E && text[i + 1] != 0x97) {
            out += char(0xC3);
            out += char(text[i + 1] + 0x20);
            i += 2;
        } else if (b == 0xEF && i + 2 < size && (text[i + 1] == 0xBC || text[i + 1] == 0xBD)) {
            const char16_t c = char16_t(0xF000 | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
            if (c >= FullWidthFirst && c <= FullWidthLast) {
                out += char(foldChar(c));
                i += 3;
            } else {
                out.append(reinterpret_cast<const char*>(text + i), 3);
                i += 3;
            }
        } else if (b == 0xE3 && i + 2 < size && text[i + 1] == 0x80 && text[i + 2] == 0x80) {
            out += ' ';
            i += 3;
        } else {
            out += char(b);
            ++i;
        }
    }
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

QString fold(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(foldChar(c.unicode()));
    return out;
}

bool reaches(const QString& text)
{
    for (const QChar c : fold(text)) {
        const char16_t u = c.unicode();
        // What the rule folds to: printable ASCII (the space included) and Latin-1 small letters.
        if ((u >= 0x20 && u <= 0x7E) || (u >= 0xE0 && u <= 0xFE))
            return true;
    }
    return false;
}

QString sqliteExpression(const QString& expression)
{
    return QStringLiteral("zorvex_fold(") + expression + u')';
}

QString postgresExpression(const QString& expression)
{
    const auto& [from, to] = translation();
    return QStringLiteral("translate(") + expression + QStringLiteral(", ") + sqlText(from) + QStringLiteral(", ")
        + sqlText(to) + u')';
}

bool registerSqliteFunction(sqlite3* connection)
{
    return sqlite3_create_function_v2(connection, "zorvex_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, foldFunction, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace zorvex::LetterFold
