// The passphrase estimate before a strong encryption: the words of a time, and which passphrases
// count as weak, French words among them.
#include "PassphraseStrength.h"

#include <gtest/gtest.h>

using namespace velmora::cipher;

namespace {

TEST(PassphraseStrength, TimesInWords)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0.2, "moins d'une seconde"},
        {1, "1 seconde"},
        {59.9, "59 secondes"},
        {60, "1 minute"},
        {150, "2 minutes"},
        {3600, "1 heure"},
        {86399, "23 heures"},
        {86400, "1 jour"},
        {3 * 86400.0, "3 jours"},
        {40 * 86400.0, "1 mois"},
        {200 * 86400.0, "6 mois"},
        {366 * 86400.0, "1 an"},
        {50 * 365.25 * 86400.0, "50 ans"},
        {1e12, "plus d'un siècle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(PassphraseStrength::durationText(c.seconds), QString::fromUtf8(c.text));
    }
}

TEST(PassphraseStrength, WeakAndStrongPassphrases)
{
    const struct
    {
        const char *passphrase;
        bool weak;
    } cases[] = {
        {"password", true},
        {"123456", true},
        {"azerty", true},
        {"soleil2024", true},
        {"motdepasse", true},
        {"Chouchou!", true},
        {"jetaime", true},
        {"Bonjour1", true},
        {"Saucisson ∑ sec du Jura, 7 tranches !", false},
        {"cheval agrafe batterie correcte", false},
        {"  Clé d'été : « mûre » ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.passphrase);
        const PassphraseStrength strength(QString::fromUtf8(c.passphrase));
        EXPECT_EQ(strength.weak(), c.weak) << strength.entropyBits() << " bits";
    }
}

TEST(PassphraseStrength, FrenchWordsCountAsGuessed)
{
    // Words the library's own lists lack are found at once once the French list is given.
    for (const char *word : {"chouchou", "doudou", "bisous", "nounours", "fromage"}) {
        SCOPED_TRACE(word);
        EXPECT_LT(PassphraseStrength(QString::fromUtf8(word)).secondsToGuess(), 1.0);
    }
}

} // namespace
