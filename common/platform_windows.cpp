// The Windows side of the platform layer.
//
// The programs work on 8-bit text. Their arguments are taken from the wide
// command line and kept in UTF-8, and file names go back to the wide file
// functions, so that a name of any letters opens exactly the file the user
// named: the narrow arguments would carry only the letters of the ANSI code
// page and put look-alikes or '?' in place of the others.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cerrno>

#include "platform.hpp"

namespace platform {

namespace {

std::string to_utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size - 1));
  return utf8;
}

// Empty when `text` is not UTF-8, so that no file of another name is opened.
std::wstring to_wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (size <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), size);
  wide.resize(static_cast<std::size_t>(size - 1));
  return wide;
}

// The name as the file functions take it. A path of MAX_PATH characters or
// more reaches the file system only in its extended form, the full path
// behind \\?\ (\\?\UNC\ for a share), so a long name is used whole too.
std::wstring file_path(const char* name) {
  const std::wstring wide = to_wide(name);
  if (wide.empty()) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size < MAX_PATH) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::FILE* open_text(const char* name, const wchar_t* mode) {
  const std::wstring path = file_path(name);
  if (path.empty()) {
    // A name that is not UTF-8 names no file.
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(path.c_str(), mode);
}

bool file_identity(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Keys that are held with another rather than pressed on their own.
bool is_modifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

Arguments start_program(int argc, char** argv) {
  // A missing disk in a drive must give an error the program reports, not a
  // dialog box that waits for somebody.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  Arguments arguments;
  arguments.argc = argc;
  arguments.argv = argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.texts.push_back(to_utf8(wide[i]));
  LocalFree(wide);
  for (std::string& text : arguments.texts) arguments.pointers.push_back(text.data());
  arguments.pointers.push_back(nullptr);
  arguments.argc = count;
  arguments.argv = arguments.pointers.data();
  return arguments;
}

std::FILE* open_text_read(const char* name) { return open_text(name, L"rt"); }

bool is_file(const char* name) {
  const std::wstring path = file_path(name);
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_absolute_path(const char* name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name[0] == '/' || (name[0] == '\\' && name[1] == '\\')) return true;
  return letter(name[0]) && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

std::FILE* open_text_write(const char* name) { return open_text(name, L"wt"); }

// Writing an output beside its target: a regular file of one link that is no
// reparse point (a symbolic link, a junction), or a name that leads to no file
// yet, gets a new file ".NAME.tmp-XXXXXX" in its folder, created only if no
// file of that name exists, and MoveFileExW replaces the target with it once
// it is complete. Everything else is written in place.
namespace {

enum class Way { in_place, create, replace };

Way way_for(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? Way::create : Way::in_place;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return Way::in_place;
  }
  // Opened to be looked at and to see that it may be written.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Way::in_place;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool single = file_identity(file, info) && info.nNumberOfLinks == 1;
  CloseHandle(file);
  return single ? Way::replace : Way::in_place;
}

}  // namespace

OutputFile open_output(const char* name) {
  OutputFile output;
  const std::wstring path = file_path(name);
  const std::string target = name;
  const std::size_t cut = target.find_last_of("/\\:");
  const bool bare = target.empty() || cut == target.size() - 1;
  if (!path.empty() && !bare && way_for(path) != Way::in_place) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string folder = cut == std::string::npos ? "" : target.substr(0, cut + 1);
    const std::string base = cut == std::string::npos ? target : target.substr(cut + 1);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    unsigned long long random = static_cast<unsigned long long>(counter.QuadPart) ^
                                (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temporary = folder + "." + base + ".tmp-";
      for (int i = 0; i < 6; ++i) {
        // One step of a 64-bit linear congruential generator per letter.
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        temporary += letters[(random >> 33) % (sizeof letters - 1)];
      }
      const std::wstring wide = file_path(temporary.c_str());
      if (wide.empty()) break;
      const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) continue;
        break;
      }
      const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
      std::FILE* file = fd >= 0 ? _fdopen(fd, "wt") : nullptr;
      if (file == nullptr) {
        if (fd >= 0) {
          _close(fd);
        } else {
          CloseHandle(handle);
        }
        DeleteFileW(wide.c_str());
        break;
      }
      output.file = file;
      output.temporary = temporary;
      output.target = target;
      return output;
    }
  }
  output.file = open_text_write(name);
  return output;
}

namespace {

// Moves `from` over `to`. Another run replacing the same file at this
// moment, or a reader that holds it open for a moment (a virus scanner, an
// indexer), makes the move fail for a while: it is tried again for about two
// seconds.
bool move_over(const std::wstring& from, const std::wstring& to) {
  for (DWORD wait = 1;; wait *= 2) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || wait > 1024) break;
    Sleep(wait);
  }
  return false;
}

}  // namespace

Placement replace_output(const OutputFile& output) {
  Placement placement;
  placement.placed =
      move_over(file_path(output.temporary.c_str()), file_path(output.target.c_str()));
  // The system's reason is not an errno value; the complete output stays
  // where it was written, and the message names it.
  if (!placement.placed) {
    placement.kept =
        GetFileAttributesW(file_path(output.temporary.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  return placement;
}

void leave_output_empty(const OutputFile& output) {
  const std::wstring temporary = file_path(output.temporary.c_str());
  std::FILE* emptied = open_text_write(output.temporary.c_str());
  const bool empty = emptied != nullptr && std::fclose(emptied) == 0;
  if (!empty || !move_over(temporary, file_path(output.target.c_str()))) {
    DeleteFileW(temporary.c_str());
  }
}

void discard_output(const OutputFile& output) {
  DeleteFileW(file_path(output.temporary.c_str()).c_str());
}

namespace {

// The identity of the regular file that `file` is open on.
bool stream_identity(std::FILE* file, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && file_identity(handle, info);
}

bool same_identity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

bool same_file(std::FILE* opened, const char* name) {
  BY_HANDLE_FILE_INFORMATION in{};
  if (!stream_identity(opened, in)) return false;
  const std::wstring path = file_path(name);
  if (path.empty()) return false;
  // Opened only to be looked at: no access asked, every kind of sharing allowed.
  const HANDLE out_handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (out_handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION out{};
  const bool known = file_identity(out_handle, out);
  CloseHandle(out_handle);
  return known && same_identity(in, out);
}

namespace {

// A new file `prefix` and six letters, for reading and writing, shared with
// no one and removed by the system when its last handle closes; nullptr
// when the folder takes none.
std::FILE* create_scratch(const std::wstring& prefix) {
  static const wchar_t letters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  unsigned long long random = static_cast<unsigned long long>(counter.QuadPart) ^
                              (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = prefix;
    for (int i = 0; i < 6; ++i) {
      random = random * 6364136223846793005ULL + 1442695040888963407ULL;
      name += letters[(random >> 33) % (sizeof letters / sizeof letters[0] - 1)];
    }
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w+b");
    if (file == nullptr) _close(fd);
    return file;
  }
  return nullptr;
}

}  // namespace

std::FILE* open_scratch(const std::string& output_name) {
  std::FILE* file = nullptr;
  const std::size_t cut = output_name.find_last_of("/\\:");
  if (!output_name.empty() && cut != output_name.size() - 1) {
    const std::string folder = cut == std::string::npos ? "" : output_name.substr(0, cut + 1);
    const std::string base = cut == std::string::npos ? output_name : output_name.substr(cut + 1);
    const std::wstring prefix = file_path((folder + "." + base + ".spool-").c_str());
    if (!prefix.empty()) file = create_scratch(prefix);
  }
  if (file == nullptr) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD size = GetTempPathW(MAX_PATH + 1, folder);
    if (size > 0 && size <= MAX_PATH) {
      file = create_scratch(std::wstring(folder, size) + L"plotwright.spool-");
    }
  }
  return file;
}

bool is_open_on(std::FILE* stream, const char* name) { return same_file(stream, name); }

bool same_file(std::FILE* a, std::FILE* b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return stream_identity(a, first) && stream_identity(b, second) && same_identity(first, second);
}

std::optional<std::uint64_t> read_size(std::FILE*) { return std::nullopt; }

std::optional<FileStamp> file_stamp(std::FILE*) { return std::nullopt; }

std::optional<std::uint64_t> stream_position(std::FILE*) { return std::nullopt; }

bool seek_to(std::FILE*, std::uint64_t) { return false; }

std::optional<std::size_t> read_at(std::FILE*, std::uint64_t, char*, std::size_t) {
  errno = ENOSYS;
  return std::nullopt;
}

std::tm local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm broken{};
  localtime_s(&broken, &now);
  return broken;
}

namespace {

// Shows `text` (UTF-8) on the console window itself, whatever the code page
// and wherever standard output and error go.
void show_on_console(const std::string& text) {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  if (size > 0) {
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  CloseHandle(console);
}

}  // namespace

void wait_for_key(const std::string& prompt) {
  // The key comes from the console, not from standard input, which may be the
  // table. A program started without a console has nobody to wait for.
  const HANDLE console =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  if (GetConsoleMode(console, &mode)) {
    show_on_console(prompt);
    // Console input records come one key at a time and are never echoed, so
    // the console's modes stay as they are. The release of the Enter that
    // started the program, mouse moves and the like do not count.
    for (;;) {
      INPUT_RECORD record{};
      DWORD got = 0;
      if (!ReadConsoleInputW(console, &record, 1, &got) || got == 0) break;
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
          !is_modifier(record.Event.KeyEvent.wVirtualKeyCode)) {
        break;
      }
    }
    // The release of the key, and any key typed with it, must not reach the
    // next program.
    FlushConsoleInputBuffer(console);
  }
  CloseHandle(console);
}

}  // namespace platform
