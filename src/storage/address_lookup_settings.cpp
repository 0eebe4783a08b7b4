/*
 * Loads and saves the settings as two text lines through GbkText.
 */
#include "storage/address_lookup_settings.h"

#include "common/gbk_text_file.h"

namespace zorvex {

AddressLookupSettings AddressLookupSettings::load(const AppDir& appDir)
{
    if (!appDir.fileExists(FileName))
        return {};
    const QStringList lines = GbkText::readLines(appDir.path(FileName));
    if (lines.size() < 2)
        return {};
    // Only the exact text "1" turns the lookup on; "0", " 1" or anything else leaves it off.
    return {lines.at(0), lines.at(1) == u"1"};
}

void AddressLookupSettings::save(const AppDir& appDir) const
{
    GbkText::writeLines(appDir.path(FileName), {addressField, autoLookup ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace zorvex
