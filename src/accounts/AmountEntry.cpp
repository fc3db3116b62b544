/*
 * Reads an amount of money the user typed, ignoring surrounding spaces: blank text gives a default
 * Money, text that Money::parse accepts gives that amount, and anything else warns through the
 * prompter and gives no value.
 */
#include "accounts/AmountEntry.h"

#include "platform/Prompter.h"

namespace kest::accounts {

std::optional<Money> readAmount(platform::Prompter &prompter, const QString &typed, const QString &field,
                                const QString &title)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return Money();
    if (const std::optional<Money> amount = Money::parse(text))
        return amount;
    prompter.inform(QStringLiteral("%1: \"%2\" is not an amount of money. Please type pounds and pence, for example "
                                   "12.50 or -12.50.")
                        .arg(field, text),
                    title, platform::PromptIcon::Warning);
    return std::nullopt;
}

} // namespace kest::accounts
