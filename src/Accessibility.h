#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

// What assistive technologies, screen readers above all, are told of the
// window: a frame holding the scene, a panel described by the state of the
// flight, with the butterfly in it as an image; the buttons; and a status
// bar, which the screen does not show, in which each change of speed and
// each stop is a notification with the new state, the window's own words
// for it (TFrmAnim::Flight). Names and descriptions that never change are
// set in Unit1.ui.
//
// Installs the accessible interfaces of the program's own classes. Qt makes
// one per object the first time it needs it (when the widget is shown, or
// an assistive technology asks), and passes changes on only while an
// assistive technology listens.
void installAccessibility();

#endif // ACCESSIBILITY_H
