#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvex {

class Prompter;

// The start-up steps in their fixed order. A step that fails is reported in one message naming
// it, and the steps after it still run, so one damaged file never leaves the window half-opened.
class StartupSequence {
public:
    void add(QString name, std::function<void()> step);
    // Runs every step; returns the names of those that failed.
    QStringList run(Prompter& prompter) const;

private:
    struct Step {
        QString name;
        std::function<void()> run;
    };
    QList<Step> m_steps;
};

} // namespace zorvex
