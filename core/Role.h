#pragma once

#include <QString>

namespace zun {

// The role chosen on the entry screen.
enum class Role {
    None,    // not chosen yet (entry screen, registration)
    Single,  // "tunggal": one pupil prepares and plays alone
    Server,  // "server": the teacher's machine of a group race
    Client,  // "client": a pupil's machine of a group race
};

// The role of its text ("tunggal", "server", "client"); None for any other text.
inline Role roleFromText(const QString& text) {
    if (text == u"tunggal")
        return Role::Single;
    if (text == u"server")
        return Role::Server;
    if (text == u"client")
        return Role::Client;
    return Role::None;
}

// The teacher's roles: the administrator's screen and the session clock live on this machine.
inline bool administers(Role role) {
    return role == Role::Single || role == Role::Server;
}

}  // namespace zun
