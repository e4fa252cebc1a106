/*
 * Decodes with a stateless UTF-8 decoder and gives nullopt, never partial text, whenever the
 * decoder reports any error.
 */
#include "Platform/StrictUtf8.h"

#include <QStringDecoder>

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}
