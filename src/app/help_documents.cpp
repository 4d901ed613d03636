/*
 * Works out where the wizard's own guide and licence live and builds the page the help window
 * shows. DocumentationFolders gives the search order from the executable's location.
 * LocateHelpPage takes the first folder holding the topic's file, or describes every folder
 * searched when none does.
 */
#include "app/help_documents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {
namespace {

bool IsReadableRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::vector<std::string> DocumentationFolders(const std::string& executable_path) {
  std::filesystem::path folder = std::filesystem::path(executable_path).parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  // Example: /usr/bin/orvant-wizard gives /usr/share/orvant-wizard; a bare program name gives
  // folder "." and so ../share/orvant-wizard, followed by ".".
  const std::filesystem::path prefix_folder =
      (folder / ".." / kDocumentationSubfolder).lexically_normal();
  return {prefix_folder.string(), folder.lexically_normal().string()};
}

HelpPage LocateHelpPage(const HelpTopic& topic, const std::vector<std::string>& folders,
                        const std::function<bool(const std::string&)>& is_file) {
  const bool licence = topic.document == HelpDocument::kLicence;
  const std::string file_name = licence ? kLicenceFileName : kUserGuideFileName;
  const std::string_view title = licence ? msg::kSoftwareLicense : msg::kHelpUserGuide;

  HelpPage page;
  page.document = topic.document;
  page.markdown = !licence;
  page.anchor = topic.anchor;
  page.caption = std::string(title) + " - " + res::Text(ids::kAppTitle);
  for (const std::string& folder : folders) {
    const std::string candidate = folder + "/" + file_name;
    // A caller-supplied is_file replaces the file system test; without one, the candidate must be
    // a regular file this process can read.
    if (is_file ? is_file(candidate) : IsReadableRegularFile(candidate)) {
      page.path = candidate;
      return page;
    }
  }
  page.missing_text = std::string(title) + std::string(msg::kHelpDocumentMissing) + file_name +
                      std::string(msg::kHelpDocumentMissingFolders);
  for (const std::string& folder : folders) {
    page.missing_text += "\n    " + folder;
  }
  return page;
}

}  // namespace orvant
