#pragma once

namespace Varnex_User {
class clsCurrentUser;
}

namespace Dannovar {

// New patient registration, reached from the patient list. Registering patients belongs to the
// hospital's registration module; this module only hands it the signed-in user and asks for a new
// registration.
class clsRegistration {
  public:
    // The signed-in user whose connection and employee code the registration works under.
    void VarnexUser(Varnex_User::clsCurrentUser& user) { user_ = &user; }

    // Starts a new registration. Raises an error when the registration module is not available, so
    // that a caller never takes "nothing happened" for a registration.
    void NewRegistration();

  private:
    Varnex_User::clsCurrentUser* user_ = nullptr;
};

} // namespace Dannovar
