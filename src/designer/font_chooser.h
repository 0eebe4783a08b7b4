#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace zorvex {

// What the font dialog shows and returns: face, size in points as printed, style and colour.
struct FontChoice {
    QString family;
    int pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The font dialog as the designer sees it, so font choices run headless in tests.
class FontChooser {
public:
    virtual ~FontChooser() = default;
    // nullopt when the user cancels.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
};

// Answers from a script and records what each dialog started from.
class ScriptedFontChooser : public FontChooser {
public:
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override
    {
        m_shown.append(initial);
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }
    void queue(std::optional<FontChoice> answer) { m_answers.append(std::move(answer)); }
    const QList<FontChoice>& shown() const { return m_shown; }

private:
    QList<std::optional<FontChoice>> m_answers;
    QList<FontChoice> m_shown;
};

} // namespace zorvex
