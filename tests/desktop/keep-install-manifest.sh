# Sourced by the tests that install. cmake --install and cpack write the list
# of the files they install to the build directory's install_manifest.txt;
# that list is how a real installation from this build is uninstalled, so it
# is put back when the test ends.
# Usage: keep_install_manifest build-directory scratch-directory
keep_install_manifest() {
  manifest=$1/install_manifest.txt
  kept=$2/install_manifest.kept
  if [[ -f $manifest ]]; then cp -p "$manifest" "$kept"; fi
}

restore_install_manifest() {
  if [[ -f $kept ]]; then mv -f "$kept" "$manifest"; else rm -f "$manifest"; fi
}
