; The installer of both programs, the window (prelvan.exe with the Qt libraries windeployqt put
; beside it) and prelvan-cli.exe: Program Files\Prelvan, Start-menu entries with the icon,
; prelvan-cli on the PATH, an uninstaller. Made by the Windows CI (ci/windows/windows.yml):
;   makensis -DSOURCE=<folder windeployqt filled> -DICON=prelvan.ico -DVERSION=1.6 prelvan.nsi
Target amd64-unicode
!include "path.nsh"

!ifndef SOURCE
  !error "SOURCE (the folder holding prelvan.exe, prelvan-cli.exe and the Qt libraries) is required"
!endif
!ifndef VERSION
  !define VERSION "1.6"
!endif
!ifndef OUTFILE
  !define OUTFILE "prelvan-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Prelvan"

Name "Прелван ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Prelvan"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!ifdef ICON
  Icon "${ICON}"
  UninstallIcon "${ICON}"
!endif

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Прелван"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  !ifdef ICON
    File "/oname=prelvan.ico" "${ICON}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Прелван"
  CreateShortcut "$SMPROGRAMS\Прелван\Прелван.lnk" "$INSTDIR\prelvan.exe" "" "$INSTDIR\prelvan.exe" 0
  CreateShortcut "$SMPROGRAMS\Прелван\Удалить Прелван.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Прелван ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\prelvan.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  !insertmacro AddInstallFolderToPath
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  !insertmacro RemoveInstallFolderFromPath

  Delete "$SMPROGRAMS\Прелван\Прелван.lnk"
  Delete "$SMPROGRAMS\Прелван\Удалить Прелван.lnk"
  RMDir "$SMPROGRAMS\Прелван"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The user's own settings (HKEY_CURRENT_USER\Software\Prelvan) stay, as the user's files do.
SectionEnd
