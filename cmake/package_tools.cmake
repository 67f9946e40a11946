# Run by the `deb` target before it builds the package (cmake -P): the
# package's dependencies are worked out by dpkg-shlibdeps, which needs
# `file` to tell the binaries apart. Without either, CPack would still
# write a package, one with no Depends at all; so the target stops here
# and names what is missing instead.
set(missing)
find_program(shlibdeps dpkg-shlibdeps)
if(NOT shlibdeps)
  list(APPEND missing dpkg-dev)
endif()
find_program(file_command file)
if(NOT file_command)
  list(APPEND missing file)
endif()
if(missing)
  list(JOIN missing " " packages)
  message(FATAL_ERROR
          "keldrix: the Debian package needs ${packages} to work out its dependencies; "
          "as root: apt-get install ${packages} (or run scripts/run, which installs them)")
endif()
