INSERT IGNORE INTO pref_varie
  (prefID, password, riservato, mysql_path, data_path, db_path, back_path, usepreview)
  VALUES (1, 'pbkdf2-sha256$120000$G70NffFL6mDipV//VAxbZg==$WGc0jCAc8pXKXlY94AQ1Iqs6ZYIQfOEbybYW8yW6S3k=', '', '', '', '', '', '1');

INSERT IGNORE INTO pref_stampante_in
  (prefID, m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert, num_r, num_c, title_cli, title_for)
  VALUES (1, 5, 5, 0, 5, 5, 0, 7, 2, 'Spett.le', 'Spett.le');

INSERT IGNORE INTO pref_stampante_et
  (prefID, m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert, num_r, num_c, riservato, bcodesmall, bcodealt, campi_vis)
  VALUES (1, 5, 5, 0, 5, 5, 0, 8, 3, '', 0, 60, 31);
