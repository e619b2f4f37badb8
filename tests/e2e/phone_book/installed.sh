# The build installed under $work/prefix, and C programs built against the install through
# pkg-config, as a user builds them. Sourced after tests/support/tmux.sh, with build, source_dir
# and user_flags set.
install_build() {
  cmake --install "$build" --prefix "$work/prefix" >/dev/null || return 1
  export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
}

build_c() {  # name, source: $work/name
  # shellcheck disable=SC2046,SC2086
  cc -std=c99 -Wall -Wextra -pedantic -Werror $user_flags -o "$work/$1" "$2" \
    $(pkg-config --cflags --libs zentrel)
}
