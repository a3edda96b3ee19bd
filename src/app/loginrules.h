#pragma once

#include <QString>

// The password rules of the login and password-change dialogs, without
// widgets. The stored password and its default come from cipher.h
// (expectedLoginPassword()).

enum class LoginCheck {
    Empty, // blanks only: "cannot be empty password!"
    Wrong, // "Wrong password"
    Ok
};
// typed is compared as typed (blanks kept, case kept).
LoginCheck checkLoginPassword(const QString &typed, const QString &expected);

enum class PasswordChangeCheck {
    OldEmpty,     // "Old password cannot be empty"
    OldWrong,     // "wrong old password"
    NewEmpty,     // "New password cannot be empty"
    Inconsistent, // " Two inputs are inconsistent"
    Ok
};
// The checks of a password change, in their order.
PasswordChangeCheck checkPasswordChange(const QString &oldTyped, const QString &newTyped,
                                        const QString &confirmTyped, const QString &current);
