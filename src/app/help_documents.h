#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/help_topics.h"

namespace orvant {

// File names of the wizard's own documents in the documentation folder.
inline constexpr const char* kUserGuideFileName = "user-guide.md";
inline constexpr const char* kLicenceFileName = "LICENSE";
// The documentation folder below an installation prefix.
inline constexpr const char* kDocumentationSubfolder = "share/orvant-wizard";

// The folders searched for the documents of the program at executable_path, in order:
//   1. <prefix>/share/orvant-wizard, where <prefix> is the folder above the program's own:
//      /usr/bin/orvant-wizard finds /usr/share/orvant-wizard, and a build folder, which
//      keeps a copy of the documents in build/share/orvant-wizard, finds it from
//      build/src/orvant-wizard and from build/tests/ alike;
//   2. the program's own folder (documents unpacked beside the program).
// A bare program name stands in the current folder.
std::vector<std::string> DocumentationFolders(const std::string& executable_path);

// What the help window shows for a topic: the document's file (empty when it was not found),
// whether it is Markdown (the guide) or plain text (the licence), the heading to scroll to, the
// window's caption, and the text to show in place of a document that was not found.
struct HelpPage {
  HelpDocument document = HelpDocument::kUserGuide;
  std::string path;
  bool markdown = true;
  std::string anchor;
  std::string caption;
  std::string missing_text;
  bool operator==(const HelpPage&) const = default;
};

// Finds the topic's document in the first of the folders that holds it. is_file tells whether a
// path names a readable regular file (the real file system by default).
HelpPage LocateHelpPage(const HelpTopic& topic, const std::vector<std::string>& folders,
                        const std::function<bool(const std::string&)>& is_file = {});

}  // namespace orvant
