#pragma once
// How long a guessing program would take to find a passphrase, from the estimate of libzxcvbn
// (dictionaries of common passwords, names and English words, keyboard walks, dates, repeats and
// sequences), with a list of common French words added as words that count as guessed at once.
//
// The time assumes an attacker who holds the encrypted file and tries 10,000 passphrases a second
// (many machines against the strong format's slow key derivation). Below one year the passphrase is
// weak: the window then warns before it encrypts.
#include <QString>

namespace velmora::cipher {

class PassphraseStrength
{
public:
    static constexpr double GuessesPerSecond = 1e4;
    static constexpr double WeakBelowSeconds = 365.25 * 24 * 3600;

    explicit PassphraseStrength(const QString &passphrase);

    [[nodiscard]] double entropyBits() const { return m_bits; }
    [[nodiscard]] double secondsToGuess() const;
    [[nodiscard]] bool weak() const { return secondsToGuess() < WeakBelowSeconds; }
    // "moins d'une seconde", "3 minutes", "2 mois", "plus d'un siècle"…
    [[nodiscard]] QString timeToGuessText() const;

    // A time in seconds in those words.
    [[nodiscard]] static QString durationText(double seconds);

private:
    double m_bits = 0;
};

} // namespace velmora::cipher
