#pragma once

// The addresses the information windows link to, in one place. Each is also the text its link
// shows.
namespace flipstrip::links {

// The author window's e-mail link opens "mailto:" followed by this.
inline constexpr char kAuthorEmail[] = "flipstrip@users.noreply.example";

// The program's web page, host and path without a scheme: the about window opens "http://"
// followed by it.
inline constexpr char kWebPage[] = "flipstrip.example/";

}  // namespace flipstrip::links
