/*
 * Google Test cases fix how ProfileFile reads, edits and writes back sectioned key=value text, and
 * how its disk helpers load and save that text. Parse turns raw bytes into a profile. Lookups
 * match section and key names without regard to case, edits change the parsed lines, and Serialize
 * gives the lines back, each ending in CR LF. Most suites are tables that pair an input file with
 * the expected lookup result or serialized text. The disk fixture gives each test its own
 * temporary folder, so saves can be checked against real files, links, pipes, modes and size
 * limits.
 */
#include "file/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvant {
namespace {

using namespace std::string_literals;

// No case's file holds this marker, so getting it back shows the fallback was used. An empty
// string could not tell a missing key from an empty value.
constexpr char kFallback[] = "<fallback>";

// Names each case of a table after its "name" field.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param_info) {
  // Google Test needs each parameter name to be unique and made only of letters, digits and
  // underscores, so every table's names are CamelCase words.
  return param_info.param.name;
}

// ---- Reading ----------------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> expected;  // nullopt: the key is not found, the fallback comes back
};

class ProfileReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, ReadsValueLikeWindows) {
  const ReadCase& c = GetParam();
  // Each case parses its file on its own, so no profile state is shared between cases.
  const ProfileFile profile = ProfileFile::Parse(c.file);
  EXPECT_EQ(profile.GetString(c.section, c.key, kFallback), c.expected.value_or(kFallback));
  // GetString and HasKey must agree: a nullopt expectation means the key is absent, not empty.
  EXPECT_EQ(profile.HasKey(c.section, c.key), c.expected.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, ProfileReadTest,
    testing::Values(
        ReadCase{"NamesIgnoreCase", "[Modem Settings]\r\nPower Save=TRUE\r\n", "MODEM settings",
                 "power SAVE", "TRUE"},
        ReadCase{"BlanksAroundNamesAndValue",
                 "  [  COM Settings ]  \r\n  Baud Rate   =  9600  \r\n", " COM Settings",
                 "Baud Rate ", "9600"},
        ReadCase{"BlanksInsideValueKept", "[S]\r\nK=a  b\r\n", "S", "K", "a  b"},
        ReadCase{"TabsAreBlanks", "[S]\r\n\tK\t=\tv\t\r\n", "S", "K", "v"},
        ReadCase{"DoubleQuotesRemoved", "[S]\r\nK=  \"quoted\"  \r\n", "S", "K", "quoted"},
        ReadCase{"SingleQuotesRemoved", "[S]\r\nK='it is'\r\n", "S", "K", "it is"},
        ReadCase{"OnlyOnePairOfQuotesRemoved", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", "\"x\""},
        ReadCase{"MismatchedQuotesKept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        ReadCase{"EmptyQuotesGiveEmptyValue", "[S]\r\nK=\"\"\r\n", "S", "K", ""},
        ReadCase{"EmptyValueIsNotMissing", "[S]\r\nK=\r\n", "S", "K", ""},
        ReadCase{"SplitsAtFirstEquals", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        ReadCase{"KeyBeforeAnySectionIgnored", "K=1\r\n[S]\r\nX=2\r\n", "S", "K", std::nullopt},
        ReadCase{"CommentIsNotAKey", "[S]\r\n;K=1\r\n  ; K=2\r\n", "S", "K", std::nullopt},
        ReadCase{"LineWithoutEqualsIsNotAKey", "[S]\r\nK\r\n", "S", "K", std::nullopt},
        ReadCase{"KeyOfOtherSectionNotFound", "[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K",
                 std::nullopt},
        ReadCase{"MissingSection", "[A]\r\nK=1\r\n", "B", "K", std::nullopt},
        ReadCase{"FirstSectionWins", "[S]\r\nK=1\r\n[s]\r\nK=2\r\n", "S", "K", "1"},
        ReadCase{"FirstKeyWins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        ReadCase{"TextAfterHeaderIgnored", "[S] ; the modem\r\nK=1\r\n", "S", "K", "1"},
        ReadCase{"UnclosedBracketIsNoHeader", "[S]\r\n[T\r\nK=1\r\n", "S", "K", "1"},
        ReadCase{"LineFeedEnds", "[A]\nK=1\n[B]\nK=2\n", "B", "K", "2"},
        ReadCase{"LoneCarriageReturnEnds", "[A]\rK=1\r[B]\rK=2\r", "B", "K", "2"},
        ReadCase{"NoFinalLineEnd", "[A]\r\nK=last", "A", "K", "last"},
        ReadCase{"ByteOrderMarkBeforeHeader", "\xEF\xBB\xBF[A]\r\nK=1\r\n", "A", "K", "1"},
        ReadCase{"EightBitBytesUntouched", "[S]\r\nK=\xE9t\xE9\x01\r\n", "S", "K", "\xE9t\xE9\x01"},
        ReadCase{"NulByteInValue", "[S]\r\nK=a\0b\r\n"s, "S", "K", "a\0b"s}),
    CaseName<ReadCase>);

// The default limit keeps at most 1023 characters. An explicit size n keeps at most n - 1, so 4
// gives three characters and 0 gives an empty string. The cut also applies to the fallback: the
// 4-limited fallback keeps only C, colon and backslash.
TEST(ProfileFileTest, ValuesAreCutToTheBuffer) {
  const std::string exact(1023, 'x');
  const std::string longer = std::string(1023, 'y') + "TAIL";
  ProfileFile profile;
  // The values are written through WriteString rather than parsed, so the cut happens when
  // reading, not when storing.
  profile.WriteString("S", "Exact", exact);
  profile.WriteString("S", "Longer", longer);
  profile.WriteString("S", "Quoted", "\"" + exact + "\"");

  EXPECT_EQ(profile.GetString("S", "Exact", ""), exact);
  EXPECT_EQ(profile.GetString("S", "Longer", ""), std::string(1023, 'y'));
  // Quotes are removed before the cut, so a quoted 1023-character value still fits.
  EXPECT_EQ(profile.GetString("S", "Quoted", ""), exact);
  // The 1027-character value "yyy...TAIL" under size 4 yields "yyy".
  EXPECT_EQ(profile.GetString("S", "Longer", "", 4), "yyy");
  EXPECT_EQ(profile.GetString("S", "Missing", "C:\\VELNOR Tools", 4), "C:\\");
  EXPECT_EQ(profile.GetString("S", "Exact", "", 0), "");
}

struct IntCase {
  const char* name;
  std::string line;  // the key line in section [S], or empty for no key at all
  int expected;
};

class ProfileIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntTest, ReadsLeadingDecimalInteger) {
  const IntCase& c = GetParam();
  // With an empty line the text is "[S]\r\n\r\n", which has no key N, so the fallback 77 is
  // expected.
  const ProfileFile profile = ProfileFile::Parse("[S]\r\n" + c.line + "\r\n");
  // From the table, only a missing key or an empty value gives the fallback. Text that has no
  // leading decimal digits, including hex, gives 0. Values outside the int range are clamped:
  // -2147483649 reads as INT_MIN.
  EXPECT_EQ(profile.GetInt("S", "N", 77), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Integers, ProfileIntTest,
    testing::Values(IntCase{"Plain", "N=20", 20}, IntCase{"TrailingText", "N=12abc", 12},
                    IntCase{"Negative", "N=-1", -1}, IntCase{"PlusSign", "N=+7", 7},
                    IntCase{"Blanks", "N =  42  ", 42}, IntCase{"Quoted", "N=\"15\"", 15},
                    IntCase{"NoDigits", "N=abc", 0}, IntCase{"SignOnly", "N=-", 0},
                    IntCase{"HexIsNotRead", "N=0x1F", 0}, IntCase{"EmptyGivesFallback", "N=", 77},
                    IntCase{"MissingGivesFallback", "", 77},
                    IntCase{"Largest", "N=2147483647", INT_MAX},
                    IntCase{"Smallest", "N=-2147483648", INT_MIN},
                    IntCase{"TooLargeClamped", "N=99999999999999999999", INT_MAX},
                    IntCase{"TooSmallClamped", "N=-2147483649", INT_MIN}),
    CaseName<IntCase>);

// ---- Writing ----------------------------------------------------------------------------------

struct EditCase {
  const char* name;
  std::string before;
  std::function<void(ProfileFile&)> edit;
  // The edit runs on the parsed profile, and the whole serialized text is compared, so any moved,
  // lost or reformatted line fails the case.
  std::string after;  // Serialize() after the edit
};

class ProfileEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEditTest, EditsLikeWindows) {
  const EditCase& c = GetParam();
  ProfileFile profile = ProfileFile::Parse(c.before);
  c.edit(profile);
  // Serialize writes CR LF line ends and normalizes rewritten key lines to "Key=value". Untouched
  // lines keep their original spacing.
  EXPECT_EQ(profile.Serialize(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ProfileEditTest,
    testing::Values(
        EditCase{"ReplacesInPlaceKeepingOtherLines", "[S]\r\n; note\r\nKey = old \r\nOther=1\r\n",
                 [](ProfileFile& p) { p.WriteString("s", "KEY", "new"); },
                 "[S]\r\n; note\r\nKey=new\r\nOther=1\r\n"},
        EditCase{"NewKeyAfterLastKeyOfSection", "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n",
                 [](ProfileFile& p) { p.WriteString("A", "z", "3"); },
                 "[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"},
        EditCase{"NewKeyInSectionWithoutKeysAfterHeader", "[A]\r\n; empty\r\n[B]\r\n",
                 [](ProfileFile& p) { p.WriteString("A", "k", "v"); },
                 "[A]\r\nk=v\r\n; empty\r\n[B]\r\n"},
        EditCase{"NewSectionAtEnd", "[A]\nx=1",
                 [](ProfileFile& p) { p.WriteString("New", "k", "v"); },
                 "[A]\r\nx=1\r\n[New]\r\nk=v\r\n"},
        EditCase{"NewSectionInEmptyFile", "",
                 [](ProfileFile& p) { p.WriteString(" COM Settings ", " Device ", "  0  "); },
                 "[COM Settings]\r\nDevice=0\r\n"},
        EditCase{"KeysBeforeFirstSectionUntouched", "k=1\r\n[A]\r\n",
                 [](ProfileFile& p) {
                   // The leading k=1 belongs to no section, so it is neither replaced by this
                   // write nor matched by lookups in [A].
                   p.WriteString("A", "k", "2");
                   // Deleting a key that is not there changes nothing.
                   p.DeleteKey("A", "none");
                 },
                 "k=1\r\n[A]\r\nk=2\r\n"},
        EditCase{"WritesFirstOfRepeatedSection", "[S]\r\nk=1\r\n[S]\r\nk=2\r\n",
                 [](ProfileFile& p) { p.WriteString("S", "K", "3"); },
                 "[S]\r\nk=3\r\n[S]\r\nk=2\r\n"},
        EditCase{"LineBreakInValueCannotAddLines", "",
                 [](ProfileFile& p) { p.WriteString("S", "ID", "hello\r\n[Evil]\r\nx=1"); },
                 "[S]\r\nID=hello\r\n"},
        EditCase{"DeleteKeyRemovesOnlyItsLine", "[S]\r\na=1\r\nb=2\r\n[T]\r\nb=3\r\n",
                 [](ProfileFile& p) { p.DeleteKey("s", "B"); }, "[S]\r\na=1\r\n[T]\r\nb=3\r\n"},
        EditCase{"DeleteSectionRemovesHeaderAndAllItsLines",
                 "; top\r\n[A]\r\na=1\r\n; about a\r\n\r\n[B]\r\nb=2\r\n",
                 [](ProfileFile& p) { p.DeleteSection("a"); }, "; top\r\n[B]\r\nb=2\r\n"},
        EditCase{"DeleteLastSection", "[A]\r\na=1\r\n[B]\r\nb=2",
                 [](ProfileFile& p) { p.DeleteSection("B"); }, "[A]\r\na=1\r\n"},
        EditCase{"DeleteMissingLeavesFile", "[A]\r\na=1\r\n",
                 [](ProfileFile& p) {
                   p.DeleteSection("B");
                   p.DeleteKey("B", "a");
                   p.DeleteKey("A", "b");
                 },
                 "[A]\r\na=1\r\n"},
        // Saving a configuration over an older one: the cleared section comes back at the end,
        // the kept section is rewritten in place and its extra key stays.
        EditCase{"ClearedSectionRecreatedAtEnd",
                 "[Modem Settings]\r\nSpeed=9600\r\nOld=1\r\n[Leased Line Settings]\r\n"
                 "Leased Line Mode=1\r\nExtra=5\r\n",
                 [](ProfileFile& p) {
                   p.DeleteSection("Modem Settings");
                   p.WriteString("Modem Settings", "Speed", "19200");
                   p.WriteString("Leased Line Settings", "Leased Line Mode", "0");
                 },
                 "[Leased Line Settings]\r\nLeased Line Mode=0\r\nExtra=5\r\n"
                 "[Modem Settings]\r\nSpeed=19200\r\n"}),
    CaseName<EditCase>);

struct RoundTripCase {
  const char* name;
  std::string file;
  std::string saved;
};

class ProfileRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ProfileRoundTripTest, KeepsEveryLine) {
  const RoundTripCase& c = GetParam();
  // A parse followed by Serialize must keep every line, including lines that are neither headers,
  // keys nor comments. Only line ends change.
  EXPECT_EQ(ProfileFile::Parse(c.file).Serialize(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    RoundTrips, ProfileRoundTripTest,
    testing::Values(
        RoundTripCase{"Empty", "", ""},
        RoundTripCase{"UnknownLinesKept",
                      "preamble\r\n\r\n[S]\r\n; comment\r\n  odd line  \r\n k = v \r\n\t\r\n[",
                      "preamble\r\n\r\n[S]\r\n; comment\r\n  odd line  \r\n k = v \r\n\t\r\n[\r\n"},
        RoundTripCase{"LineFeedsBecomeCrLf", "[S]\nk=v\n\n", "[S]\r\nk=v\r\n\r\n"},
        RoundTripCase{"MixedLineEnds", "a\rb\r\nc\n\r\r\n", "a\r\nb\r\nc\r\n\r\n\r\n"},
        RoundTripCase{"BinaryBytesKept", "\0\xFF[\x80]\0=\x01\n"s, "\0\xFF[\x80]\0=\x01\r\n"s}),
    CaseName<RoundTripCase>);

// Each file is large or malformed, yet lookups in a missing section must still give the fallback,
// and a write followed by a read must work.
TEST(ProfileFileTest, HostileContentNeverBreaksLookups) {
  std::string binary;
  std::uint32_t seed = 12345;
  for (int i = 0; i < (1 << 20); ++i) {
    // A fixed seed and recurrence make the megabyte of pseudo-random bytes the same on every run.
    // Its top byte is taken since it varies most.
    seed = seed * 1664525u + 1013904223u;
    binary.push_back(static_cast<char>(seed >> 24));
  }
  const std::string huge_value = "[S]\r\nK=" + std::string(10 << 20, 'v') + "\r\n";
  const std::vector<std::string> files = {
      binary,
      std::string(10 << 20, 'x'),        // one 10 MB line, no section
      std::string(1 << 20, '\0'),        // NUL bytes only
      "[" + std::string(10 << 20, '['),  // a header that never closes
      std::string(1 << 20, '\n'),        // a million empty lines
      huge_value,
  };
  for (const std::string& file : files) {
    ProfileFile profile = ProfileFile::Parse(file);
    EXPECT_EQ(profile.GetString("T", "K", kFallback), kFallback);
    EXPECT_EQ(profile.GetInt("T", "K", 5), 5);
    profile.WriteString("T", "K", "1");
    // The write lands in a new section [T], so GetInt now finds "1" instead of the fallback.
    EXPECT_EQ(profile.GetInt("T", "K", 5), 1);
  }
  // The 10 MB value is stored whole but read back cut to 1023 characters.
  EXPECT_EQ(ProfileFile::Parse(huge_value).GetString("S", "K", ""), std::string(1023, 'v'));
}

// ---- Files on disk ----------------------------------------------------------------------------

class ProfileDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX of the pattern in place, so pattern holds the created folder's
    // name afterwards.
    std::string pattern = testing::TempDir() + "/profile_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // Owner rights are added first so remove_all can enter and empty the folder even if a test
    // left it without write or search permission.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder_);
  }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void WriteRaw(const std::string& path, const std::string& bytes) {
    // The temporary ofstream is flushed and closed at the end of the statement, so the bytes are
    // on disk before the next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Tests compare this list with a single name to prove that a save leaves no temporary file in
  // the folder.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string folder_;
};

TEST_F(ProfileDiskTest, MissingOrUnreadableFileGivesEmptyProfile) {
  EXPECT_EQ(ProfileFile::Load(PathOf("quillon.ini")).Serialize(), "");
  EXPECT_EQ(ReadProfileString(PathOf("quillon.ini"), "Installation Directory", "Path32",
                              "C:\\VELNOR Tools"),
            "C:\\VELNOR Tools");
  // Loading a folder path counts as unreadable and gives an empty profile instead of failing.
  EXPECT_EQ(ProfileFile::Load(folder_).Serialize(), "");
}

TEST_F(ProfileDiskTest, SaveWritesCrLfAndLoadReadsItBack) {
  const std::string path = PathOf("config.qmx");
  WriteRaw(path, "; kept\n[Modem Settings]\nDescription=old\n");
  ProfileFile profile = ProfileFile::Load(path);
  profile.WriteString("Modem Settings", "Description", "Pump station 4");
  ASSERT_TRUE(profile.Save(path).ok);

  EXPECT_EQ(ReadAll(path), "; kept\r\n[Modem Settings]\r\nDescription=Pump station 4\r\n");
  EXPECT_EQ(ReadProfileString(path, "Modem Settings", "Description", ""), "Pump station 4");
  // The save must leave only the target file in the folder.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"config.qmx"});
}

TEST_F(ProfileDiskTest, SaveKeepsModeOfExistingFileAndUsesUmaskForNewOne) {
  const std::string existing = PathOf("private.ini");
  WriteRaw(existing, "[S]\r\n");
  ASSERT_EQ(chmod(existing.c_str(), 0600), 0);
  // An existing file keeps its 0600 mode after a replacing save.
  ASSERT_TRUE(WriteFileAtomically(existing, "[S]\r\nk=v\r\n").ok);
  struct stat info {};
  ASSERT_EQ(stat(existing.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // With umask 022, a newly created file gets 0666 & ~022 = 0644. The old mask is restored right
  // after so other tests are unaffected.
  const mode_t old_mask = umask(022);
  const SaveResult created = WriteFileAtomically(PathOf("new.ini"), "[S]\r\n");
  umask(old_mask);
  ASSERT_TRUE(created.ok);
  ASSERT_EQ(stat(PathOf("new.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(ProfileDiskTest, SaveThroughSymbolicLinkReplacesItsTarget) {
  const std::string target = PathOf("real.ini");
  const std::string link = PathOf("link.ini");
  WriteRaw(target, "[S]\r\nk=1\r\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(link, "[S]\r\nk=2\r\n").ok);
  // The link stays a link, and the new bytes land in the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "[S]\r\nk=2\r\n");
}

TEST_F(ProfileDiskTest, SaveIntoMissingFolderReportsWhy) {
  const SaveResult result = WriteFileAtomically(PathOf("no/such/folder/config.qmx"), "x");
  EXPECT_FALSE(result.ok);
  // The error text is the system's message for the failed call, not a code.
  EXPECT_EQ(result.error, "No such file or directory");
}

TEST_F(ProfileDiskTest, FailedSaveLeavesOldFileAndNoTemporaryFile) {
  const std::string path = PathOf("config.qmx");
  const std::string old_bytes = "[Modem Settings]\r\nDescription=old\r\n";
  WriteRaw(path, old_bytes);
  const std::string new_bytes(64 * 1024, 'n');

  struct Setup {
    const char* name;
    std::function<bool()> apply;  // false: this setup cannot be made here
    std::function<void()> undo;
    const char* reason;
  };
  // The current file size limit is saved before any setup so the file-size setup can put it back.
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  const std::vector<Setup> setups = {
      {"read-only folder",
       [&] {
         chmod(folder_.c_str(), 0555);
         return access(folder_.c_str(), W_OK) != 0;  // root writes anyway
       },
       [&] { chmod(folder_.c_str(), 0755); }, "Permission denied"},
      // The disk fills up in the middle of the write.
      {"file size limit",
       [&] {
         // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
         // test process.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small = old_limit;
         // 1024 bytes is far below the 64 KB of new_bytes, so the save fails partway through
         // writing.
         small.rlim_cur = 1024;
         return setrlimit(RLIMIT_FSIZE, &small) == 0;
       },
       [&] {
         setrlimit(RLIMIT_FSIZE, &old_limit);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       "File too large"},
  };
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.name);
    const bool applied = setup.apply();
    // The save runs while the setup is in effect. Undo runs before any check, so reading the file
    // and listing the folder work again and a failed expectation cannot leave the limit or mode in
    // place.
    const SaveResult result = applied ? WriteFileAtomically(path, new_bytes) : SaveResult{};
    setup.undo();
    // Setups that cannot be made here, such as a read-only folder when run as root, are skipped
    // instead of failing.
    if (!applied) {
      continue;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, setup.reason);
    // A failed save must leave the old bytes untouched and no partial or temporary file behind.
    EXPECT_EQ(ReadAll(path), old_bytes);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"config.qmx"});
  }
}

// What may stand at a save's path: a save writes only onto a regular file the user may write or
// a new name, and leaves anything else exactly as it was.
TEST_F(ProfileDiskTest, SaveRefusesWhatIsNotAWritableRegularFile) {
  struct Refusal {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
    const char* reason;
  };
  const std::vector<Refusal> refusals = {
      {"named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; },
       "It is a named pipe, not a regular file; it was left as it is"},
      // A copy of /dev/null; only root may make device nodes.
      {"device node",
       [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "It is a device, not a regular file; it was left as it is"},
      {"folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; },
       "It is a folder, not a regular file; it was left as it is"},
      {"symbolic link to a missing file",
       [this](const std::string& p) { return symlink(PathOf("gone.qmx").c_str(), p.c_str()) == 0; },
       "It is a symbolic link to a missing file; the link was left as it is"},
      // Read-only even to root, as the read-only attribute is on Windows.
      {"read-only file",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << "[S]\r\nk=old\r\n";
         return chmod(p.c_str(), 0444) == 0;
       },
       "The file is read-only"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    // Every refusal reuses one name and removes it at the end of its turn, so each case starts
    // from an empty folder.
    const std::string path = PathOf("target.qmx");
    if (!refusal.make(path)) {
      continue;
    }
    struct stat before {};
    // lstat describes the object at the path itself, not a link's target, so the checks below
    // catch a link or pipe that was replaced.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);

    // SaveProblem must report the same reason that WriteFileAtomically then returns, so a caller
    // can warn before trying to save.
    EXPECT_EQ(SaveProblem(path), refusal.reason);
    const SaveResult result = WriteFileAtomically(path, "[S]\r\nk=new\r\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, refusal.reason);

    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // Same inode, mode and size show that the object was neither replaced, rewritten nor
    // rechmodded.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target.qmx"});
    // remove also works on the empty folder case, since it removes empty directories.
    std::filesystem::remove(path);
  }
}

TEST_F(ProfileDiskTest, SaveOfTheLongestLegalNameSucceeds) {
  const std::string name(255, 'n');  // NAME_MAX
  ASSERT_TRUE(WriteFileAtomically(PathOf(name), "[S]\r\n").ok);
  // The second save replaces a file whose name is already 255 bytes long. It must succeed and
  // leave only that one entry.
  ASSERT_TRUE(WriteFileAtomically(PathOf(name), "[S]\r\nk=2\r\n").ok);
  EXPECT_EQ(ReadAll(PathOf(name)), "[S]\r\nk=2\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});
}

// As root over another user's file: the saved file is still theirs, with its group and mode.
TEST_F(ProfileDiskTest, SaveKeepsOwnerAndGroupOfTheFileItReplaces) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file to another user";
  }
  const std::string path = PathOf("theirs.qmx");
  WriteRaw(path, "[S]\r\nk=1\r\n");
  // The ids are ones the test itself assigns, so the check can tell a kept owner from one reset to
  // root.
  ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "[S]\r\nk=2\r\n").ok);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadAll(path), "[S]\r\nk=2\r\n");
}

TEST_F(ProfileDiskTest, FileFarLargerThanAnyProfileIsNotRead) {
  const std::string path = PathOf("huge.qmx");
  {
    std::ofstream out(path, std::ios::binary);
    out << "[S]\r\nk=1\r\n";
  }
  // truncate grows the file with zero bytes to one byte over the limit, which keeps the leading
  // "[S]\r\n".
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kLargestProfileFile) + 1), 0);
  // The size in the message is kLargestProfileFile + 1, which is 16777217 bytes.
  EXPECT_EQ(ReadabilityProblem(path),
            "The file is too large (16777217 bytes; a configuration file is never larger than 16 "
            "MB)");
  EXPECT_EQ(ProfileFile::Load(path).Serialize(), "");
  // ReadRegularFile gives nullopt when the file is larger than the limit passed. With a limit one
  // byte higher it reads the file, as the next line shows.
  EXPECT_FALSE(ReadRegularFile(path, kLargestProfileFile).has_value());
  EXPECT_EQ(ReadRegularFile(path, kLargestProfileFile + 1)->substr(0, 5), "[S]\r\n");
}

}  // namespace
}  // namespace orvant
