# On Windows only: the setup program started with /S /AllUsers by a standard user must refuse with
# exit code 740 (administrator rights needed) and change nothing: no folder in Program Files or in
# the user's own programs folder, no "Apps & features" entry or folder key in either hive, no
# Start-menu folder. Wine gives every program its account's administrator token, so the package
# checks under Wine cannot reach this; the Windows runner runs it (.github/workflows/windows.yml).
#
# The runner's account is an administrator, so the setup program runs as a standard user made for
# this run, with a password of the run's own, through Start-Process -Credential. The user is removed
# at the end.
#
# Usage: setup_all_users_refused.ps1 SETUP_PROGRAM IDENTITY_ENV (the build's identity.env)
param(
    [Parameter(Mandatory)] [string] $Setup,
    [Parameter(Mandatory)] [string] $Identity
)
$ErrorActionPreference = 'Stop'

function Fail([string] $what) {
    Write-Output "setup_all_users_refused: FAIL: $what"
    exit 1
}

# identity.env: one NAME='value' a line.
$names = @{}
foreach ($line in Get-Content $Identity) {
    if ($line -match "^(\w+)='(.*)'$") { $names[$Matches[1]] = $Matches[2] }
}
$product = $names['QUILLORA_PRODUCT_NAME']
$publisher = $names['QUILLORA_PUBLISHER']
if (-not $product -or -not $publisher) { Fail "no product or publisher in $Identity" }

# A folder that the standard user can read, since the runner's own are closed to other accounts.
$folder = Join-Path $env:SystemDrive 'setup-all-users-check'
New-Item -ItemType Directory -Force $folder | Out-Null
$copy = Join-Path $folder (Split-Path $Setup -Leaf)
Copy-Item $Setup $copy

$user = 'setupcheck'
$password = 'Aa1!' + [guid]::NewGuid().ToString('N')
$secure = ConvertTo-SecureString $password -AsPlainText -Force
New-LocalUser -Name $user -Password $secure -AccountNeverExpires -PasswordNeverExpires | Out-Null
try {
    Add-LocalGroupMember -Group (Get-LocalGroup -SID 'S-1-5-32-545').Name -Member $user
    $sid = (Get-LocalUser -Name $user).SID.Value
    $credential = New-Object System.Management.Automation.PSCredential ".\$user", $secure

    # What the refusal must leave as it was, each a path that the setup program would create.
    $allUsersStartMenu = Join-Path $env:ProgramData 'Microsoft\Windows\Start Menu\Programs'
    $paths = @(
        (Join-Path $env:ProgramFiles $product),
        (Join-Path $allUsersStartMenu $product),
        "HKLM:\Software\Microsoft\Windows\CurrentVersion\Uninstall\$product",
        "HKLM:\Software\$publisher\$product"
    )
    foreach ($path in $paths) {
        if (Test-Path $path) { Fail "$path is there before the run: this runner is not clean" }
    }
    $programFilesBefore = (Get-ChildItem $env:ProgramFiles -Force).Name -join "`n"

    # The exit code is read from the process's handle, which is taken before it ends.
    $process = Start-Process -FilePath $copy -ArgumentList '/S', '/AllUsers' -Credential $credential `
        -LoadUserProfile -WorkingDirectory $folder -PassThru
    $null = $process.Handle
    if (-not $process.WaitForExit(120000)) { Fail 'the setup program did not end within two minutes' }
    $code = $process.ExitCode
    if ($code -ne 740) { Fail "/S /AllUsers as a standard user exited with $code, not 740" }

    foreach ($path in $paths) {
        if (Test-Path $path) { Fail "the refused run made $path" }
    }
    if (((Get-ChildItem $env:ProgramFiles -Force).Name -join "`n") -ne $programFilesBefore) {
        Fail 'the refused run changed Program Files'
    }
    # The standard user's own scope: its hive is loaded while its profile is, so it is read from
    # the profile's folder and from HKEY_USERS when it is still there.
    $userFolder = (Get-CimInstance Win32_UserProfile | Where-Object SID -eq $sid).LocalPath
    if ($userFolder -and (Test-Path (Join-Path $userFolder "AppData\Local\Programs\$product"))) {
        Fail "the refused run installed for $user"
    }
    if (Test-Path "Registry::HKEY_USERS\$sid\Software\Microsoft\Windows\CurrentVersion\Uninstall\$product") {
        Fail "the refused run registered an installation for $user"
    }
    Write-Output "setup_all_users_refused: PASS: /S /AllUsers as the standard user $user exited with 740 and changed nothing"
} finally {
    Remove-LocalUser -Name $user
    Remove-Item -Recurse -Force $folder
}
