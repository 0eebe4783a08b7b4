#include "barcode/barcode_symbol.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace zorvex {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

constexpr int QrEccMedium = 2; // about 15% of the symbol may be lost
constexpr int Utf8Eci = 26;

bool isAscii(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

BarcodeRefusal refusal(BarcodeType type, int error)
{
    const QString name = type == BarcodeType::Qr ? QStringLiteral("二维码") : QStringLiteral("Code 128 条码");
    if (error == ZINT_ERROR_TOO_LONG)
        return {QStringLiteral("内容太长，%1放不下").arg(name)};
    if (error == ZINT_ERROR_INVALID_DATA)
        return {QStringLiteral("内容含有%1不能表示的字符").arg(name)};
    return {QStringLiteral("%1无法生成（错误 %2）").arg(name).arg(error)};
}

} // namespace

std::variant<BarcodeSymbol, BarcodeRefusal> BarcodeEncoder::encode(BarcodeType type, const QString& value)
{
    if (value.isEmpty())
        return BarcodeRefusal{QStringLiteral("内容为空")};
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return BarcodeRefusal{QStringLiteral("条码库无法分配内存")};
    symbol->symbology = type == BarcodeType::Qr ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f; // vector units of one module
    if (type == BarcodeType::Qr) {
        symbol->option_1 = QrEccMedium;
        if (!isAscii(value))
            symbol->eci = Utf8Eci;
    }
    const QByteArray utf8 = value.toUtf8();
    int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    if (error < ZINT_ERROR)
        error = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (error >= ZINT_ERROR)
        return refusal(type, error);

    BarcodeSymbol result;
    result.type = type;
    result.columns = symbol->width;
    result.rows = type == BarcodeType::Qr ? symbol->rows : 1;
    result.text = value;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        const int x = int(std::lround(r->x));
        const int w = int(std::lround(r->width));
        if (type == BarcodeType::Qr)
            result.dark.append(QRect(x, int(std::lround(r->y)), w, int(std::lround(r->height))));
        else
            result.dark.append(QRect(x, 0, w, 1));
    }
    return result;
}

} // namespace zorvex
