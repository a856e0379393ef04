// The browser backend (web_backend.cpp, built only for the page): the
// framebuffer on the page's canvas, the browser's keyboard and mouse events
// turned into the input module's keys and presses, and waiting by handing
// control back to the browser (Asyncify) until an event comes.
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform {

Backend& WebBackend();

// Writes the files of the program's directory to the browser's storage
// (IndexedDB) in the background; a request made while one runs is carried out
// after it. The page mounts that storage as the program's directory.
void SyncBrowserStorage();

// Offers the file at path (in the page's memory) to the learner as a download
// named name, and removes it. False when the page could not read it.
bool OfferDownload(const std::string& path, const std::string& name);

// Tells the page that one of the learner's save commands completed.
void NoteLearnerSaved();

}  // namespace platform
