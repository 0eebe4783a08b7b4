/*
 * Runs the added steps in the order added. Each failure is caught, reported through the prompter
 * with the step's name and message, and collected, so later steps still run.
 */
#include "app/startup_sequence.h"

#include "common/error.h"
#include "common/prompter.h"

namespace zorvex {

void StartupSequence::add(QString name, std::function<void()> step)
{
    m_steps.append({std::move(name), std::move(step)});
}

QStringList StartupSequence::run(Prompter& prompter) const
{
    QStringList failed;
    for (const Step& step : m_steps) {
        QString failure;
        // Only Error and std::exception are caught here; anything else thrown leaves run.
        try {
            step.run();
        } catch (const Error& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        // An exception with an empty message does not count as a failure.
        if (!failure.isEmpty()) {
            failed.append(step.name);
            prompter.message(QStringLiteral("启动时“%1”失败：\n%2").arg(step.name, failure));
        }
    }
    return failed;
}

} // namespace zorvex
