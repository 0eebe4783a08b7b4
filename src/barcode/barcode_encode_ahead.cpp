#include "barcode/barcode_encode_ahead.h"

#include "barcode/barcode_symbol.h"

#include <QThreadPool>

#include <memory>

namespace zorvex {

void BarcodeEncodeAhead::start(QList<Code> codes)
{
    wait();
    if (codes.isEmpty())
        return;
    auto done = std::make_shared<std::promise<void>>();
    m_running = done->get_future();
    QThreadPool::globalInstance()->start([codes = std::move(codes), done] {
        // Whatever happens here, the waiting batch goes on; it encodes again what is missing.
        try {
            for (const Code& code : codes)
                BarcodeEncoder::encode(code.first, code.second);
        } catch (...) {
        }
        done->set_value();
    });
}

void BarcodeEncodeAhead::wait()
{
    if (m_running.valid())
        m_running.get();
}

} // namespace zorvex
