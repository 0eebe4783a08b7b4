/*
 * Emits stepped after every step, carrying the value that step produced.
 */
#include "print/ui/step_spin_box.h"

namespace zorvex {

void StepSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    Q_EMIT stepped(value());
}

} // namespace zorvex
