/*
 * Scores a passphrase with libzxcvbn, with the French words below as an extra dictionary, and
 * keeps the estimate in bits. Two to that power, divided by the guess rate, gives the seconds to
 * guess, which are then put into French words in the largest unit that fits.
 */
#include "PassphraseStrength.h"

#include <zxcvbn.h>

#include <cmath>
#include <vector>

namespace velmora::cipher {

namespace {

// Common French words and names of passwords that the library's English lists miss, lower case (the
// library compares without case), with and without their accents.
const char *const FrenchWords[] = {
    "motdepasse", "mot de passe", "bonjour", "bonsoir", "salut", "coucou", "soleil", "azerty", "azertyuiop",
    "chocolat", "amour", "mon amour", "jetaime", "je t'aime", "doudou", "chouchou", "loulou", "bisous", "bisou",
    "cheval", "chat", "chien", "maison", "famille", "vacances", "liberte", "liberté", "egalite", "égalité",
    "fraternite", "fraternité", "france", "paris", "marseille", "lyon", "toulouse", "bordeaux", "nantes", "lille",
    "bretagne", "papa", "maman", "bebe", "bébé", "princesse", "prince", "cherie", "chérie", "cheri", "chéri",
    "merci", "secret", "motdepasse1", "nicolas", "julien", "camille", "thomas", "manon", "marie", "pierre",
    "louis", "lucas", "chloe", "chloé", "emma", "leo", "léo", "hugo", "jade", "ete", "été", "hiver", "printemps",
    "automne", "noel", "noël", "fromage", "baguette", "croissant", "musique", "football", "olympique", "etoile",
    "étoile", "lune", "ciel", "fleur", "rose", "papillon", "dragon", "tresor", "trésor", "bonheur", "nounours",
    "poupette", "minou", "titou", "clef", "clé", "cle", "chiffrement", "fichier", "ordinateur", "voiture",
    "jardin", "montagne", "plage", "mer", "neige", "orange", "pomme", "fraise", "vanille", "cafe", "café",
    nullptr};

} // namespace

PassphraseStrength::PassphraseStrength(const QString &passphrase)
{
    const QByteArray bytes = passphrase.toUtf8();
    // The copy keeps the array's closing nullptr, which ends the word list that ZxcvbnMatch reads;
    // the passphrase goes in as UTF-8.
    std::vector<const char *> words(std::begin(FrenchWords), std::end(FrenchWords));
    m_bits = ZxcvbnMatch(bytes.constData(), words.data(), nullptr);
}

double PassphraseStrength::secondsToGuess() const
{
    // For example, 20 bits gives 2^20 = 1,048,576 guesses, about 105 seconds at 10,000 a second,
    // which reads "1 minute".
    return std::exp2(m_bits) / GuessesPerSecond;
}

QString PassphraseStrength::timeToGuessText() const
{
    return durationText(secondsToGuess());
}

QString PassphraseStrength::durationText(double seconds)
{
    const auto count = [](double amount, const char *one, const char *many) {
        // The amount is floored, so 1.9 hours reads "1 heure"; the plural is used only for more
        // than one.
        const qint64 whole = qint64(std::floor(amount));
        return QString::number(whole) + u' ' + QString::fromUtf8(whole > 1 ? many : one);
    };
    // Month and Year are calendar averages. Each branch divides by the largest unit the time
    // reaches: 90,000 seconds is past a day but under a month, so it reads "1 jour".
    constexpr double Minute = 60, Hour = 3600, Day = 86400, Month = 30.4375 * Day, Year = 365.25 * Day;
    if (seconds < 1)
        return QStringLiteral("moins d'une seconde");
    if (seconds < Minute)
        return count(seconds, "seconde", "secondes");
    if (seconds < Hour)
        return count(seconds / Minute, "minute", "minutes");
    if (seconds < Day)
        return count(seconds / Hour, "heure", "heures");
    if (seconds < Month)
        return count(seconds / Day, "jour", "jours");
    if (seconds < Year)
        return count(seconds / Month, "mois", "mois");
    // From 100 years on, the time is no longer counted.
    if (seconds < 100 * Year)
        return count(seconds / Year, "an", "ans");
    return QStringLiteral("plus d'un siècle");
}

} // namespace velmora::cipher
