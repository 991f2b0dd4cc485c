#pragma once

#include <QString>
#include <QStringList>

// Starts the command that runs at an alarm: the program words[0], with the other words as its
// arguments, directly (never through a shell) and detached, so that it outlives nothing and waits for
// nothing. It runs in folder, with the user's environment, reading nothing (its input is the null
// device) and its output and errors dropped. A program without a folder in its name is looked for on
// the PATH; one with a relative folder is taken from folder.
//
// Returns why it could not start, in the user's language; empty when it started. What the started
// program does afterwards is not followed. GUI thread.
QString launchDetached(const QStringList& words, const QString& folder);
