#pragma once

namespace Varnex_User {

class clsCurrentUser;

// The sign-in component's own sign-in window (its `showmain`): opens the database its settings name and
// asks for the user ID and password; returns when the user has signed in (user.Connected()) or given up.
void showmain(clsCurrentUser& user);

} // namespace Varnex_User
