#pragma once

#include "Models/Models.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Decides whether a folder entry's name belongs to an application, by the
// application's three search terms. Names are compared as people read them:
// canonically equivalent spellings are equal (a decomposed "e" + U+0301 is
// "é"), letter case is ignored (Unicode case folding, the same under every
// locale), and accents count ("Cafe" is not "Café"). A term that stops just
// before a combining mark does not match there: the mark belongs to the
// term's last letter ("Cafe" does not match "Cafe" + U+0332).
class AppNameMatcher
{
public:
    // The terms of `app`, in the order they are tried:
    //   1. its bundle identifier when it has one, else its name lower-cased
    //      (Unicode's default mapping) with every space made "-";
    //   2. its name as it is;
    //   3. its name with every space removed.
    // A term may be empty (an empty identifier, an empty name); an empty term
    // never matches. Pure; any thread.
    static QStringList searchTerms(const InstalledApp &app);

    explicit AppNameMatcher(const InstalledApp &app);

    // True when one of the terms occurs in `entryName` (see above). Pure;
    // any thread (an instance is immutable).
    bool matches(QStringView entryName) const;

    // `text` in the form compared: NFC, case-folded, NFC again. Pure.
    static QString comparable(QStringView text);

private:
    QStringList m_terms; // comparable, empty ones dropped
};
