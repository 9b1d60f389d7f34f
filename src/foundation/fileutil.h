// Testing, listing, copying and deleting files and folders. As with open_file(), the case of a name does not matter,
// unless it is an OwnName.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// Whether it can be opened for reading, which a folder cannot.
bool isfile(std::string_view filename);
bool fileisreadable(std::string_view filename);
// Finds out by trying, so a missing file is left behind, empty.
bool fileiswriteable(std::string_view filename);
// In bytes; 0 for a file that cannot be opened.
std::int64_t file_length(std::string_view filename);

// Whether anything at all stands under the name: a file, a folder, a pipe, or a link even if it leads nowhere.
bool is_taken(const OwnName& name);

// Creates the file if it is missing.
void touchfile(std::string_view filename);
// Pads a shorter file with zeros. The position stays.
void extendfile(File& file, std::int64_t length);
// Deletes the file if it exists, and logs a failure. A link is removed itself, never what it leads to.
void safekill(std::string_view filename);
// The same for a file of the player's own, under its exact name.
void remove_own_file(const OwnName& filename);

// Replaces the file that `to` stands for in one step. A failure is the caller's to report.
bool rename_file(const OwnName& from, std::string_view to);
// Never replaces anything: fails, with EEXIST, where anything at all stands under `to`. A regular file that is to go
// to another file system is copied and then removed. A failure is the caller's to report.
bool rename_to_new(const OwnName& from, const OwnName& to);

// Narrows the rights of a file written with the bytes of `source` (a lump, or what a link there leads to) to the
// source's: nobody may read the copy whom the source does not let read it. The owner keeps the right to read and write
// it. Nothing happens where the source cannot be found. False where the rights could not be changed.
bool limit_rights_to_source(const File& written, std::string_view source);

// Whether the error is that of a full disk, of a quota or of the limit on a file's size, with blocks and inodes alike,
// and the message that says which, naming the folder: by default for the error that has just happened.
bool is_out_of_space(int error);
std::string no_space_message(std::string_view folder, int error = errno);
// Why a write in the folder failed, naming it: no space, no inodes, the file size limit, no right to write there, or
// else the system's own words for the error.
std::string write_failure_message(std::string_view folder, int error);

// Replaces any file called `destination`, but never copies a file onto itself. Nobody may read the copy whom the
// source does not let read it. The editor link sees a copy as it sees any other write.
bool copyfile(std::string_view source, std::string_view destination);
// The same into a file of the player's own, which nobody may read whom the source does not let read it. A failure is
// logged.
bool writeablecopyfile(std::string_view source, const OwnName& destination);
// Gives a file that has other names a copy of its own, so that what is written to it leaves them alone.
bool unshare_file(std::string_view name);
// Copies the plain files of one folder into another that exists. False if any of them failed.
bool copyfiles(std::string_view source, std::string_view destination, bool copyhidden = false);

bool isdir(std::string_view path);
// Returns 0 if the folder now exists and 1 if not, like an exit code. A folder of the player's own is made with
// make_own_folder() instead.
int makedir(std::string_view directory);
// False also for an unlumped game whose "archinym.lmp" is read-only. It tries a file without a name, which leaves the
// folder as it was, except where the file system cannot make one.
bool diriswriteable(std::string_view directory);

enum class FileType { Folder = 0, Plain = 1 };

// The names, without their folder, that match a mask of "*" and "?", sorted without regard to case. "" and "*.*" match
// every name. Hidden names are those that begin with a dot; "." and ".." are never listed, nor is the folder "".
std::vector<std::string> findfiles(std::string_view directory, std::string_view namemask = "",
                                   FileType filetype = FileType::Plain, bool findhidden = false);

// The system's text for the error that has just happened.
std::string get_sys_err_string();

}  // namespace zyr
