#pragma once

#include "barcode/barcode_element.h"

#include <QList>
#include <QString>

#include <future>
#include <utility>

namespace zorvex {

// Encodes the codes of a form still to come on another thread while the current form is drawn.
// The encoder keeps the symbols it made last, so binding that form finds them ready: on two
// cores a batch of labels with QR codes no longer waits for libzint's mask scoring.
class BarcodeEncodeAhead {
public:
    using Code = std::pair<BarcodeType, QString>;

    BarcodeEncodeAhead() = default;
    ~BarcodeEncodeAhead() { wait(); }
    BarcodeEncodeAhead(const BarcodeEncodeAhead&) = delete;
    BarcodeEncodeAhead& operator=(const BarcodeEncodeAhead&) = delete;

    // Starts encoding `codes` once the codes started before are done.
    void start(QList<Code> codes);
    // Returns when the codes started last are encoded (at once when none are running).
    void wait();

private:
    std::future<void> m_running;
};

} // namespace zorvex
