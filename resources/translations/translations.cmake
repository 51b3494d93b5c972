# The program's translations. The .ts files in this folder are the sources translators edit;
# `cmake --build <build> --target odv_lupdate` brings them up to date with the program's texts
# (new texts come in unfinished, vanished ones are dropped), and test_translations fails while
# any text is missing, unfinished or obsolete.
set(ODV_TRANSLATION_RU ${CMAKE_SOURCE_DIR}/resources/translations/ordivo_ru.ts)
set(ODV_TRANSLATED_FOLDERS app store ui widgets dialogs net sync)
# No source locations: line numbers would change the file with every edit of the code.
set(ODV_LUPDATE_OPTIONS -silent -locations none -extensions h,cpp -I .)

add_custom_target(odv_lupdate
  COMMAND Qt6::lupdate ${ODV_LUPDATE_OPTIONS} -no-obsolete ${ODV_TRANSLATED_FOLDERS} -ts ${ODV_TRANSLATION_RU}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Updating ${ODV_TRANSLATION_RU} from the sources"
  VERBATIM)
