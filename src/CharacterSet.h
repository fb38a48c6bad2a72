#ifndef CHARACTERSET_H
#define CHARACTERSET_H

// The C library's character set, which Xlib converts the window's title by.
//
// Qt takes the locale from the environment (setlocale(LC_ALL, "")) while
// the application object is constructed. Its own texts are UTF-8 whatever
// that locale is, but on X11 it hands the title to Xlib for WM_NAME, and
// Xlib reads the bytes in the locale's character set. With no locale set at
// all (a console login, a container, ssh), as in any other one that is not
// UTF-8, "Анимация" then becomes Latin-1 mojibake in WM_NAME, the property
// that window lists, pagers and xdotool read; _NET_WM_NAME is right either
// way.
//
// useUtf8CharacterSet() makes the locale's character type (LC_CTYPE) UTF-8,
// the same language and territory where that locale exists, C.UTF-8
// otherwise; the locale's language, which chooses the translation, and its
// other categories stay as they are. Call it once the application object is
// made and before any window is shown. It does nothing where the character
// set is UTF-8 already, and on Windows.
void useUtf8CharacterSet();

#endif // CHARACTERSET_H
