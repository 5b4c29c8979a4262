// xdg — the desktop's folders for this user, as the XDG base-directory and
// user-directory conventions name them: where settings, pictures and the
// time trial's best laps go.
//
// LIMITATIONS: only the three folders the host needs; a relative value in an
// XDG variable is ignored, as the convention asks.
// DEPENDENCIES: the environment (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_PICTURES_DIR, HOME),
// the user-dirs.dirs file of the config folder.
#pragma once

#include <string>

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is known.
std::string HostXdg_ConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is known.
std::string HostXdg_DataHome();
// $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of <config>/user-dirs.dirs ($HOME
// expanded), else $HOME/Pictures; empty when none is known.
std::string HostXdg_PicturesDir();
