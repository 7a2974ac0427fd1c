// Forced into every translation unit of the check build (Q720_WINDOWS_NAMES_CHECK=ON).
//
// windows.h turns many plain words into macros. A member called MessageBox becomes
// MessageBoxW in every file that includes windows.h and stays MessageBox elsewhere, so the
// Windows build breaks in ways no Linux build shows. Here the A/W function names are poisoned
// (any use is an error) and the object-like macros are defined as windows.h defines them.
// min and max are left out: the Windows build defines NOMINMAX.
#pragma once

#pragma GCC poison MessageBox SendMessage PostMessage GetMessage PeekMessage DispatchMessage
#pragma GCC poison LoadString LoadIcon LoadCursor LoadImage LoadBitmap LoadMenu LoadLibrary
#pragma GCC poison CreateWindow CreateFile DeleteFile MoveFile CopyFile CreateDirectory
#pragma GCC poison RemoveDirectory GetCurrentDirectory SetCurrentDirectory GetTempPath
#pragma GCC poison GetTempFileName GetFileAttributes SetFileAttributes FindFirstFile
#pragma GCC poison FindNextFile GetModuleFileName GetModuleHandle FormatMessage
#pragma GCC poison OutputDebugString GetCommandLine GetEnvironmentVariable
#pragma GCC poison SetEnvironmentVariable CreateProcess CreateEvent OpenEvent CreateMutex
#pragma GCC poison CreateSemaphore GetUserName GetComputerName DrawText GetObject
#pragma GCC poison GetClassName RegisterClass UnregisterClass FindWindow SetWindowText
#pragma GCC poison GetWindowText SetPort GetProfileString WriteProfileString
#pragma GCC poison GetPrivateProfileString WritePrivateProfileString RegOpenKey RegCreateKey
#pragma GCC poison RegQueryValue RegSetValue RegDeleteKey CreateFont TextOut StartDoc
#pragma GCC poison GetCurrentTime Yield

#define ERROR 0
#define DELETE (0x00010000L)
#define IGNORE 0
#define INFINITE 0xFFFFFFFF
#define TRANSPARENT 1
#define OPAQUE 2
#define ABSOLUTE 1
#define RELATIVE 2
#define IN
#define OUT
#define OPTIONAL
#define CONST const
#define VOID void
#define TRUE 1
#define FALSE 0
#define interface struct
#define near
#define far
#define small char
