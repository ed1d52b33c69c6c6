; The installer of prelvan-cli.exe: Program Files\Prelvan, the folder on the system PATH, an
; uninstaller in Apps & features. Made by scripts/windows-cli.sh:
;   makensis -DEXE=prelvan-cli.exe -DVERSION=1.6 -DOUTFILE=prelvan-cli-setup.exe prelvan-cli.nsi
; 64-bit stubs: the installer runs on a 64-bit Windows (and under Wine without its 32-bit part).
Target amd64-unicode
!include "path.nsh"

!ifndef EXE
  !error "EXE (the path of prelvan-cli.exe) is required"
!endif
!ifndef VERSION
  !define VERSION "1.6"
!endif
!ifndef OUTFILE
  !define OUTFILE "prelvan-cli-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Prelvan"

Name "Прелван ${VERSION} (prelvan-cli)"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Prelvan"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "prelvan-cli"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=prelvan-cli.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Прелван ${VERSION} (prelvan-cli)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  !insertmacro AddInstallFolderToPath
SectionEnd

Section "Uninstall"
  SetRegView 64
  !insertmacro RemoveInstallFolderFromPath

  Delete "$INSTDIR\prelvan-cli.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
