/*
 * Compares typed passwords with the expected ones; the first test that fails decides the result.
 */
#include "app/loginrules.h"

LoginCheck checkLoginPassword(const QString &typed, const QString &expected) {
    // Trimming serves this test only: blanks alone are Empty, but " abc" against "abc" is Wrong.
    if (typed.trimmed().isEmpty())
        return LoginCheck::Empty;
    return typed == expected ? LoginCheck::Ok : LoginCheck::Wrong;
}

PasswordChangeCheck checkPasswordChange(const QString &oldTyped, const QString &newTyped,
                                        const QString &confirmTyped, const QString &current) {
    if (oldTyped.trimmed().isEmpty())
        return PasswordChangeCheck::OldEmpty;
    if (oldTyped != current)
        return PasswordChangeCheck::OldWrong;
    if (newTyped.trimmed().isEmpty())
        return PasswordChangeCheck::NewEmpty;
    // An empty confirmation ends here too, as newTyped is not empty by now.
    if (confirmTyped != newTyped)
        return PasswordChangeCheck::Inconsistent;
    return PasswordChangeCheck::Ok;
}
